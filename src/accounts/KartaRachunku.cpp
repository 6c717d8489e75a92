/*
 * Checks and saves the account card. InnyRachunekZIdentyfikatorem looks for another holder of the
 * identifier and KomunikatIdentyfikatora words the refusal. ZapiszKarte does not repeat that
 * check, so the caller has to make it first.
 */
#include "accounts/KartaRachunku.h"

#include "common/Dziennik.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"

#include <QStringList>

namespace klient::rachunki {

QString InnyRachunekZIdentyfikatorem(const db::Recordset& rachunki, const QString& identyfikator,
                                     const QString& wlasny) {
    if (identyfikator.trimmed().isEmpty() || !rachunki.otwarty()) return QString();
    auto kopia = rachunki.Clone();
    for (; !kopia->Eof(); kopia->MoveNext()) {
        // The comparison is exact, without trimming. A match on the account's own row does not end
        // the search, so another holder further down is still found.
        if (kopia->tekst(QStringLiteral("Identyfikator")) != identyfikator) continue;
        const QString r = kopia->tekst(QStringLiteral("Rachunek"));
        if (r != wlasny) return r;
    }
    return QString();
}

QString KomunikatIdentyfikatora(const QString& identyfikator, const QString& rachunek) {
    return QStringLiteral("Uwaga:\r\nIdentyfikator: ") + identyfikator + QStringLiteral("\r\nposiada rachunek: ") +
           rachunek;
}

QString TekstZmianyKarty(const db::Recordset& r) {
    QStringList linie;
    for (int i = 1; i <= 4; ++i) linie << r.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i));
    return QStringLiteral("Zmiana opisu rachunku:") + r.tekst(QStringLiteral("Rachunek")) + QLatin1Char(' ') +
           linie.join(QLatin1Char(' ')).trimmed() + QStringLiteral(" poufny:") +
           (r.flaga(QStringLiteral("Poufne")) ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" ident: ") +
           r.tekst(QStringLiteral("Identyfikator"));
}

void ZapiszKarte(db::Polaczenie& p, db::Recordset& r) {
    const QString wpis = TekstZmianyKarty(r);
    db::Transakcja t(p);
    r.UpdateBatch(db::adAffectCurrent);
    // Stands before zatwierdz, so an exception here leaves before the commit of the changed row.
    Do_Dziennika(wpis);
    t.zatwierdz();
}

} // namespace klient::rachunki
