/*
 * Writes a statement's selected payments between an opening line "0" and a closing line "2" with
 * their count and sum. The opening line needs the date of the last row, so the rows are walked
 * once for the date and again for the payments.
 */
#include "statements/PlikPrzecinkowy2.h"

#include "statements/PlikSimp.h"

namespace klient::wyciagi {

namespace {

QString dzienPrzecinkowy2(db::Recordset& rs) { return data(rs, "Data_ksiegowania", QStringLiteral("yyyyMMdd")); }

QString czteryPrzecinkowy2(db::Recordset& rs, const char* a, const char* b, const char* c, const char* d) {
    return QStringList{tekst(rs, a), tekst(rs, b), tekst(rs, c), tekst(rs, d)}.join(QLatin1Char('|'));
}

} // namespace

void ZapiszPrzecinkowy2(WyjscieWyciagu& out, PrzebiegWyciagu& p) {
    if (!naPoczatekWyciagu(p, false)) return;
    db::Recordset& rs = p.rs;
    const db::Zakladka pierwszy = rs.Bookmark();
    QDate zamkniecia;
    // Runs over all rows of the statement, selected or not, then the bookmark brings the cursor
    // back for the second walk.
    for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) zamkniecia = dataWymagana(rs, "Data_ksiegowania");
    rs.setBookmark(pierwszy);
    out.linia(QStringLiteral("0,") + p.rachunek.nazwaNadawcy1 + QLatin1Char(',') + p.rachunek.rachunek + QLatin1Char(',') +
              zamkniecia.toString(QStringLiteral("yyyyMMdd")));
    Kwota suma;
    for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) {
        if (!wybranySimp(p.wiersz(), false)) continue;
        const Kwota kw = rs.kwota(QStringLiteral("Kwota"));
        // A payment without its virtual account is written with that field empty.
        out.linia(QStringLiteral("1,1,0,1,E,") + dzienPrzecinkowy2(rs) + QLatin1Char(',') + tekst(rs, "MPS").mid(14, 12) +
                  QStringLiteral(",99999,") + KwotaWGroszach(kw) + QLatin1Char(',') +
                  data(rs, "DataNadania", QStringLiteral("yyyyMMdd")) + QLatin1Char(',') +
                  czteryPrzecinkowy2(rs, "Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4") +
                  QLatin1Char(',') + czteryPrzecinkowy2(rs, "Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4") + QLatin1Char(',') +
                  dzienPrzecinkowy2(rs) + QLatin1Char('/') + tekst(rs, "Numer_dokumentu"));
        ++p.licznik;
        suma += kw;
    }
    // The count is p.licznik itself, so it must be zero on entry. With no payment selected, both
    // outer lines are still written.
    out.linia(QStringLiteral("2,%1,").arg(p.licznik) + KwotaWGroszach(suma));
}

} // namespace klient::wyciagi
