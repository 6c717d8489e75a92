/*
 * Prints the account recordset as a fixed-width table, either with balance and available funds or
 * with balance and the sender name lines. Both public functions go through drukujListe, which
 * holds the recordset position, prints the page header, sets the table's font size and lets
 * DrukujStronami call back for the rows. The callback prints what wiersz builds from the row the
 * recordset stands on, so the cursor must be on that row. A failure discards the document.
 */
#include "printing/ListyRachunkow.h"

#include "common/Wydruki.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "printing/Tekstowe.h"

namespace klient::wydruki {

namespace {

const QString Ramka = QStringLiteral(
    "+--------------------------------+---------------+----------+----------------------+-------------------+");
const QString Naglowek = QStringLiteral(
    "| Rachunek                       | Identyfikator |Księgowany| Saldo                | Dost. środki      |");
const QString RamkaZOpisem = QStringLiteral(
    "+--------------------------------+----------+----------+-------------------+-------------------------------"
    "---------------------------------------+");
const QString NaglowekZOpisem = QStringLiteral(
    "| Rachunek                       | Ident.   |Księgowany| Saldo             | Nazwa                          "
    "                                      |");
const QString DrugaLinia = QStringLiteral(
    "|                                |          |          |                   |");

QStringList wiersz(const db::Recordset& rs, bool zOpisem) {
    const QString waluta = rs.tekst(QStringLiteral("Waluta"));
    // The widths follow the frames and must change with them. The plain columns end at 33, 49, 60,
    // 83 and 103, those with names at 33, 44, 55, 75 and 146, and the next bar stands at that
    // position.
    QString l = Dopelnione(QStringLiteral("|") + RachunekWzorem(rs.tekst(QStringLiteral("Rachunek"))), 33);
    l = Dopelnione(l + QStringLiteral("|") + rs.tekst(QStringLiteral("Identyfikator")).left(zOpisem ? 10 : 15), zOpisem ? 44 : 49);
    l = Dopelnione(l + QStringLiteral("|") + Datowo(rs.data(QStringLiteral("Data_ksiegowania")), QStringLiteral("yyyy-MM-dd")),
                   zOpisem ? 55 : 60);
    const QVariant saldo = WartoscKwoty(rs, QStringLiteral("Saldo"));
    if (!zOpisem) {
        l = Dopelnione(l + QStringLiteral("|") + DoPrawej(Kwotowo(saldo, QStringLiteral("### ### ### ##0.00")) + QLatin1Char(' ') + waluta, 18), 83);
        l = Dopelnione(l + QStringLiteral("|") +
                           DoPrawej(Kwotowo(WartoscKwoty(rs, QStringLiteral("Srodki")), QStringLiteral("### ### ### ##0.00")) + QLatin1Char(' ') + waluta, 18),
                       103);
        return {l + QStringLiteral("|")};
    }
    // The column holds 19 characters: 15 for the right-aligned amount, a blank and a three-letter
    // currency code, so 55 + 1 + 19 gives 75.
    l = Dopelnione(l + QStringLiteral("|") + DoPrawej(Kwotowo(saldo, QStringLiteral("# ### ### ##0.00")), 15) + QLatin1Char(' ') + waluta, 75);
    auto nazwa = [&](int i) { return rs.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i)); };
    // The name parts are joined without a separator. Parts 3 and 4 get a second line under blank
    // columns, which is left out when both are empty.
    QStringList wynik{Dopelnione(l + QStringLiteral("|") + nazwa(1) + nazwa(2), 146) + QStringLiteral("|")};
    const QString dalej = nazwa(3) + nazwa(4);
    if (!dalej.isEmpty()) wynik << Dopelnione(DrugaLinia + dalej, 146) + QStringLiteral("|");
    return wynik;
}

void drukujListe(db::Recordset& rs, bool zOpisem) {
    // Bof and Eof together mean a set without rows; one that merely stands at its end is still
    // printed, as MoveFirst brings it back.
    if (!rs.otwarty() || (rs.Bof() && rs.Eof())) return;
    Drukarka& d = drukarka();
    try {
        PozycjaWydruku pozycja(rs);
        rs.MoveFirst();
        const Globalne& g = G();
        if (!DrukujNaglowek(0, 85, QStringLiteral("Lista rachunków"), g.WielkoscFontu + 2, false)) {
            d.przerwij();
            return;
        }
        // Set after the page header, which is given a size of its own. With WielkoscFontu at 10
        // the header gets 12, the plain table 9 and the wider table with names 8.
        d.ustawRozmiar(g.WielkoscFontu - (zOpisem ? 2 : 1));
        const QString& ramka = zOpisem ? RamkaZOpisem : Ramka;
        auto glowa = [&] {
            d.drukuj(ramka);
            d.drukuj(zOpisem ? NaglowekZOpisem : Naglowek);
            d.drukuj(ramka);
        };
        DrukujStronami(rs, 60, ramka, glowa, [&] {
            for (const QString& l : wiersz(rs, zOpisem)) d.drukuj(l);
        });
        d.drukuj(ramka);
        for (int i = 0; i < 3; ++i) d.drukuj(QString());
        Podpisy(zOpisem ? 100 : 60);
        d.zakonczDokument();
    } catch (...) {
        d.przerwij();
        ObslugaBledu(QStringLiteral("Wydruki DrukujListeRachunkow "), std::current_exception());
    }
}

} // namespace

// Fills the places of the pattern from the last one backwards and leaves its blanks alone. "12345"
// gives 26 blanks and "1 2345"; a number of 28 characters fills all 26 places, and the two left
// over, counted by z, are put in front.
QString RachunekWzorem(const QString& rachunek) {
    const QString wzor = QStringLiteral("@@ @@@@ @@@@ @@@@ @@@@ @@@@ @@@@");
    QString wynik(wzor.size(), QLatin1Char(' '));
    qsizetype z = rachunek.size();
    for (qsizetype i = wzor.size() - 1; i >= 0; --i) {
        if (wzor[i] != QLatin1Char('@')) continue;
        if (z > 0) wynik[i] = rachunek[--z];
    }
    return rachunek.left(z) + wynik;
}

void DrukujListeRachunkow(db::Recordset& rachunki) { drukujListe(rachunki, false); }
void DrukujListeRachunkowZOpisem(db::Recordset& rachunki) { drukujListe(rachunki, true); }

} // namespace klient::wydruki
