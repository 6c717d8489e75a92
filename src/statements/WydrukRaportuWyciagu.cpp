/*
 * Prints a statement or a list of operations as a banded report by way of the operator's work
 * tables. The public prints differ in the rows they select, the report kind and a callback that
 * makes the title; drukujRaportWyciagu does the rest. It fills the tables, reads the lines and the
 * header back into memory and commits. Only then does it build the title and print, from memory
 * and no longer from the tables.
 */
#include "statements/WydrukRaportuWyciagu.h"

#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "statements/RaportyWyciagu.h"
#include "statements/WydrukTabeleWyciagu.h"
#include "statements/WydrukWspolne.h"

#include <functional>

namespace klient::wyciagi {

namespace {


// Collects the whole result in a list, so the rows outlive `rs` and the transaction. The SQL must
// hold exactly one placeholder, which takes the operator key.
QList<wydruki::Wiersz> wierszeTabeliWyciagu(db::Polaczenie& p, const QString& sql, const QString& klucz) {
    db::Recordset rs;
    rs.Open(p, sql, {klucz}, true);
    return wydruki::WierszeZestawu(rs);
}

// Numbers the operator's lines in order of their signed amount; lines of equal amounts
// keep their booking order.
void numerujWedlugKwoty(db::Polaczenie& p, const QString& klucz) {
    // Amounts 50, -200, -30 with `kolej` 1, 2, 3 are read as -200, -30, 50, so their `kolej`
    // becomes 3, 1, 2. Nothing else is updated: the opening and closing balances stay on the lines
    // that were written first and last.
    db::Recordset rs;
    rs.Open(p, QStringLiteral("SELECT Klucz FROM WydrukWyciagu WHERE Lp = ? ORDER BY Kwota, kolej"), {klucz}, true);
    int kolej = 0;
    for (; !rs.Eof(); rs.MoveNext())
        p.wykonaj(QStringLiteral("UPDATE WydrukWyciagu SET kolej = ? WHERE Klucz = ?"),
                  {++kolej, rs.liczba(QStringLiteral("Klucz"))});
}

// `tytul` is a callback because a title may need the result of the fill, such as the date of the
// last line. When the fill fails, the callback has not run, so G().DataOd keeps its value.
WydrukRaportu drukujRaportWyciagu(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                           const WyborWierszy& wybor, RaportWyciagu rodzaj, bool zOknem, int numerOperatora,
                           const std::function<QString(const WynikWypelnienia&)>& tytul) {
    const QString klucz = KluczOperatora(numerOperatora);
    QList<wydruki::Wiersz> linie;
    wydruki::Wiersz naglowek;
    WynikWypelnienia wynik;
    {
        db::Transakcja t(p);
        // The fill leaves `wyciagi` past its last row and nothing here puts it back; a caller that
        // needs the current row must save it first.
        wynik = WypelnijTabeleWyciagu(p, wyciagi, rachunki, wybor, numerOperatora);
        // Must follow the fill, which writes the booking order into `kolej`, and precede the
        // SELECT that sorts by it.
        if (rodzaj == RaportWyciagu::Numer2) numerujWedlugKwoty(p, klucz);
        linie = wierszeTabeliWyciagu(p, QStringLiteral("SELECT * FROM WydrukWyciagu WHERE Lp = ? ORDER BY kolej"), klucz);
        const QList<wydruki::Wiersz> naglowki = wierszeTabeliWyciagu(p, QStringLiteral("SELECT * FROM NaglowekWyciagu WHERE Lp = ?"), klucz);
        if (!naglowki.isEmpty()) naglowek = naglowki.front();
        t.zatwierdz();
    }
    // The printer dialog is asked only now, with no transaction open.
    const wydruki::DefinicjaRaportu r = DefinicjaRaportuWyciagu(rodzaj, tytul(wynik), naglowek);
    // The line count is returned even when the dialog is cancelled; the tables are committed by
    // then.
    return {wynik.linie, wydruki::Drukuj(r, linie, drukarka(), zOknem)};
}

} // namespace

WydrukRaportu DrukujWyciagNumer2(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki, int numer,
                                 int rok, bool wedlugKwoty, bool zOknem, int numerOperatora) {
    WyborWierszy w;
    w.rodzaj = RodzajWydruku::Numer;
    w.numer = numer;
    w.rok = rok;
    // Both variants select the same rows; `wedlugKwoty` changes only the report kind, and Numer2
    // is the one that renumbers the lines.
    return drukujRaportWyciagu(p, wyciagi, rachunki, w, wedlugKwoty ? RaportWyciagu::Numer2 : RaportWyciagu::Numer2PlusSaldo,
                        zOknem, numerOperatora, [&](const WynikWypelnienia& wynik) {
                            if (wynik.dataOstatniej.isValid()) G().DataOd = wynik.dataOstatniej;
                            return QStringLiteral(" Wyciąg numer %1 / %2 z dnia %3")
                                .arg(numer)
                                .arg(rok)
                                .arg(DataISO(G().DataOd));
                        });
}

WydrukRaportu DrukujWyciagZaOkres(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                                  const QDate& od, const QDate& do_, bool zOknem, int numerOperatora) {
    WyborWierszy w;
    w.rodzaj = RodzajWydruku::Okres;
    w.od = od;
    w.do_ = do_;
    // The title names the requested bounds, not the dates found, so it is the same when no row
    // matches.
    return drukujRaportWyciagu(p, wyciagi, rachunki, w, RaportWyciagu::Okres, zOknem, numerOperatora, [&](const auto&) {
        return QStringLiteral("Wyciąg za okres ") + DataISO(od) + QStringLiteral(" do ") + DataISO(do_);
    });
}

WydrukRaportu DrukujZestawienieOkna(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                                    bool zOknem, int numerOperatora) {
    const QString tytul = QStringLiteral(" Wybrane operacje  z rachunku ") + RachunekGrupami(rachunki.tekst(QStringLiteral("Rachunek")));
    // A default WyborWierszy has the kind Biezacy, which lets every row through.
    return drukujRaportWyciagu(p, wyciagi, rachunki, WyborWierszy{}, RaportWyciagu::Okno, zOknem, numerOperatora,
                        [&](const auto&) { return tytul; });
}

} // namespace klient::wyciagi
