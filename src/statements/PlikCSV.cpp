/*
 * Turns the rows of one statement into numbered semicolon lines. zapiszOperacje first moves the
 * cursor to the statement's start, then writes what linia builds until wWyciagu rejects a row or
 * the rows end.
 */
#include "statements/PlikCSV.h"

namespace klient::wyciagi {

QString PlikCSV::linia(db::Recordset& rs, int lp) {
    static const char* const kTeksty[] = {"Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4", "Rachunek_nadawcy",
                                          "Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4",
                                          "Rachunek_odbiorcy", "Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3"};
    QString l = QString::number(lp) + QStringLiteral(" ;");
    for (const char* k : kTeksty) l += tekst(rs, k) + QLatin1Char(';');
    l += data(rs, "Data_ksiegowania", QStringLiteral("yyyy-MM-dd")) + QLatin1Char(';');
    const auto kw = kwotaLubNull(rs, "Kwota");
    // The sign is dropped: -12.5 is written as 12.5 would be, while the balance below keeps its
    // sign. A Null leaves its field empty, with the semicolons still in place.
    if (kw) l += LiczbaOgolna(*kw >= Kwota() ? *kw : -*kw);
    const auto saldo = kwotaLubNull(rs, "Saldo");
    l += QLatin1Char(';') + (saldo ? LiczbaOgolna(*saldo) : QString());
    return l;
}

void PlikCSV::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    if (!naPoczatekWyciagu(p, true)) return;
    for (; !p.rs.Eof() && wWyciagu(p); p.rs.MoveNext()) {
        out.linia(linia(p.rs, p.licznik + 1));
        ++p.licznik;
        p.zapamietaj();
    }
}

} // namespace klient::wyciagi
