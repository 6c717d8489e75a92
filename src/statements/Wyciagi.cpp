/*
 * Gives a format that overrides neither reading nor writing bodies that throw, keeps the one
 * shared format registry, and runs an import's writer callback inside a transaction.
 */
#include "statements/Wyciagi.h"

#include "common/base/Bledy.h"
#include "db/Transakcja.h"

namespace klient::wyciagi {

std::vector<Wyciag> FormatWyciagow::czytaj(QIODevice&, StronaKodowa) const {
    throw BladFormatu(0, QStringLiteral("Format %1 nie czyta plików").arg(nazwa()));
}

void FormatWyciagow::zapisz(QIODevice&, const std::vector<Wyciag>&, StronaKodowa) const {
    throw BladFormatu(0, QStringLiteral("Format %1 nie zapisuje plików").arg(nazwa()));
}

RejestrFormatow<FormatWyciagow>& formatyWyciagow() {
    // Constructed on the first call, so code running during static initialisation also gets a
    // ready registry.
    static RejestrFormatow<FormatWyciagow> r;
    return r;
}

int ZastosujImport(db::Polaczenie& p, const std::vector<Wyciag>& wyciagi,
                   const std::function<void(db::Polaczenie&, const Wyciag&)>& zapiszWyciag) {
    db::Transakcja t(p);
    for (const Wyciag& w : wyciagi) zapiszWyciag(p, w);
    // Reached only when no callback threw; an empty list also commits and returns 0.
    t.zatwierdz();
    return static_cast<int>(wyciagi.size());
}

} // namespace klient::wyciagi
