/*
 * Turns receivers found in history rows into counterparties. Each row first passes doPozyskania,
 * which looks at the row alone, then the set of accounts already met in this run, and last the
 * database, so the query runs only for accounts not yet seen. All insertions share one
 * transaction, confirmed after the whole walk.
 */
#include "accounts/PozyskajKontrahentow.h"

#include "common/base/Clock.h"
#include "common/base/Formatowanie.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/Numeracja.h"

#include <QSet>

namespace klient::rachunki {

using namespace klient::przelewy;

namespace {
// Accepts a row with an amount below zero, a 26-character account without a hyphen, a title free
// of "/TI/" and a first name line that is not empty. Nulls are tested before the values are read,
// and a null title refuses the row while an empty one passes.
bool doPozyskania(const db::Recordset& r) {
    const QString rach = QStringLiteral("Rachunek_odbiorcy");
    if (r.jestNull(QStringLiteral("Kwota")) || !(r.kwota(QStringLiteral("Kwota")) < Kwota())) return false;
    if (r.jestNull(rach)) return false;
    const QString rachunek = r.tekst(rach);
    if (rachunek.size() != 26) return false;
    if (rachunek.mid(2, 8) == QLatin1String("10101023")) return false;
    if (rachunek.contains(QLatin1Char('-'))) return false;
    if (r.jestNull(QStringLiteral("Tytul_1")) || r.tekst(QStringLiteral("Tytul_1")).contains(QLatin1String("/TI/")))
        return false;
    return !r.tekst(QStringLiteral("Nazwa_odbiorcy_1")).isEmpty();
}
} // namespace

int PozyskajKontrahentow(db::Recordset& r, db::Polaczenie& p) {
    if (!r.otwarty() || r.Bof() || r.Eof()) return 0;
    int dodane = 0;
    QSet<QString> znane;
    db::Transakcja t(p);
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        if (!doPozyskania(r)) continue;
        const QString rachunek = r.tekst(QStringLiteral("Rachunek_odbiorcy"));
        if (znane.contains(rachunek)) continue;
        // Remembered before the query, so a repeated account is skipped whether it was found or
        // added. The first accepted row of an account therefore supplies the names.
        znane.insert(rachunek);
        if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci WHERE Typ = 0 AND Rachunek = ?"), {rachunek})
                .toLongLong() > 0)
            continue;
        // The number is drawn only once the row is sure to be inserted, so skipped rows ask for
        // none.
        const int numer = DajNumerKontrahenta(p);
        // Eight values are bound in column order around the constants. The last is the bank's part
        // of the account number, its characters 3 to 10.
        p.wykonaj(QStringLiteral("INSERT INTO Kontrahenci (Data, Kraj, Typ, NIP, Numer_kontrahenta, Nazwa_1, Nazwa_2, "
                                 "Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, Zus) "
                                 "VALUES (?, 'POLAND', 0, '0', ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {DataCzasISO(Teraz()), numer, r.value(QStringLiteral("Nazwa_odbiorcy_1")),
                   r.value(QStringLiteral("Nazwa_odbiorcy_2")), r.value(QStringLiteral("Nazwa_odbiorcy_3")),
                   r.value(QStringLiteral("Nazwa_odbiorcy_4")), rachunek, rachunek.mid(2, 8)});
        ++dodane;
    }
    t.zatwierdz();
    // The loop ended past the last row; this makes a row current again.
    r.MoveLast();
    return dodane;
}

} // namespace klient::rachunki
