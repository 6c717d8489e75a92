/*
 * Supplies the refusing defaults of a file format, the one registry of formats, and the import
 * that runs the caller's steps over a file's contents.
 */
#include "exchange/Wymiana.h"

#include "common/base/Bledy.h"
#include "db/Transakcja.h"

namespace klient::wymiana {

PlikWymiany FormatWymiany::czytaj(QIODevice&, StronaKodowa) const {
    throw BladFormatu(0, QStringLiteral("Format %1 nie czyta plików").arg(nazwa()));
}

void FormatWymiany::zapisz(QIODevice&, const PlikWymiany&, StronaKodowa) const {
    throw BladFormatu(0, QStringLiteral("Format %1 nie zapisuje plików").arg(nazwa()));
}

RejestrFormatow<FormatWymiany>& formatyWymiany() {
    // Created at the first call and shared by all callers.
    static RejestrFormatow<FormatWymiany> r;
    return r;
}

int ZastosujImport(db::Polaczenie& p, const PlikWymiany& plik, const KrokiImportu& kroki) {
    db::Transakcja t(p);
    int n = 0;
    // An unset step skips its whole group, which then adds nothing to the count.
    if (kroki.kontrahent)
        for (const KontrahentWymiany& k : plik.kontrahenci) {
            kroki.kontrahent(p, k);
            ++n;
        }
    if (kroki.przelew)
        for (const PrzelewWymiany& w : plik.przelewy) {
            kroki.przelew(p, w);
            ++n;
        }
    // A step that throws leaves before this line, so nothing is committed.
    t.zatwierdz();
    return n;
}

} // namespace klient::wymiana
