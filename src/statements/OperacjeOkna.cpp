/*
 * Writes the operations of a record set to a text file, one semicolon-separated line each, and
 * names that file. ZapiszOperacjeOkna walks the set and picks the rows; LiniaOperacjiOkna formats
 * the row the set stands on, in one of two layouts chosen by zPalka. Both work on the same cursor,
 * so formatting must not move it.
 */
#include "statements/OperacjeOkna.h"

#include "common/base/Bledy.h"
#include "statements/PlikCSV.h"
#include "statements/KodyOperacjiSwift.h"
#include "statements/PlikElixir.h"


namespace klient::wyciagi {

namespace {

// A Null amount gives an empty field, which keeps it apart from a stored zero.
QString liczba(db::Recordset& rs, const char* kolumna) {
    const auto k = kwotaLubNull(rs, kolumna);
    return k ? LiczbaOgolna(*k) : QString();
}

QString cztery(db::Recordset& rs, const char* a, const char* b, const char* c, const char* d) {
    return tekst(rs, a) + QLatin1Char('|') + tekst(rs, b) + QLatin1Char('|') + tekst(rs, c) + QLatin1Char('|') + tekst(rs, d);
}

} // namespace

QString LiniaOperacjiOkna(db::Recordset& rs, int lp, bool zPalka) {
    const auto typ = rs.Fields(QStringLiteral("Typ_operacji"));
    // This layout extends the ordinary CSV line with five more fields and writes MPS without the
    // length test used further down.
    if (!zPalka)
        return PlikCSV::linia(rs, lp) + QLatin1Char(';') + data(rs, "DataNadania", QStringLiteral("yyyy-MM-dd")) +
               QLatin1Char(';') + liczba(rs, "Prowizja") + QLatin1Char(';') +
               (typ.isNull() ? QString() : QString::number(typ.toLongLong())) + QLatin1Char(';') + tekst(rs, "MPS") +
               QLatin1Char(';');
    const auto kw = kwotaLubNull(rs, "Kwota");
    const QString wirtualny = RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value());
    // The amount goes out without its sign, and a virtual account, where there is one, takes the
    // place of Rachunek_odbiorcy.
    const QStringList pola{QString::number(lp) + QLatin1Char(' '),
                           cztery(rs, "Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4"),
                           tekst(rs, "Rachunek_nadawcy"),
                           cztery(rs, "Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4"),
                           wirtualny.isEmpty() ? tekst(rs, "Rachunek_odbiorcy") : wirtualny,
                           cztery(rs, "Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4"),
                           data(rs, "Data_ksiegowania", QStringLiteral("yyyy-MM-dd")),
                           kw ? LiczbaOgolna(*kw >= Kwota() ? *kw : -*kw) : QString(),
                           liczba(rs, "Saldo"),
                           data(rs, "Data_ksiegowania", QStringLiteral("yyyyMMdd")) + tekst(rs, "Przekroj") +
                               tekst(rs, "Numer_dokumentu"),
                           data(rs, "DataNadania", QStringLiteral("yyyy-MM-dd"))};
    // The closing semicolon has to be added before the replacements, so that a bar ending the last
    // field would be caught by the "|;" rule as well.
    QString l = pola.join(QLatin1Char(';')) + QLatin1Char(';');
    // Two passes are needed because one only shortens three bars to two: "A|||;" becomes "A||;",
    // then "A|;", and the last replacement leaves "A;". A bar before the first filled part stays.
    l.replace(QLatin1String("||"), QLatin1String("|"));
    l.replace(QLatin1String("||"), QLatin1String("|"));
    l.replace(QLatin1String("|;"), QLatin1String(";"));
    return l;
}

// An invalid date formats as empty text, so two of them with account 7 give "op__7".
QString NazwaOperacjiOkna(const QDate& od, const QDate& do_, qint64 nrRach) {
    return QStringLiteral("op%1_%2_%3").arg(od.toString(QStringLiteral("yyyyMMdd")), do_.toString(QStringLiteral("yyyyMMdd"))).arg(nrRach);
}

int ZapiszOperacjeOkna(db::Recordset& rs, const QString& sciezka, bool wszystkie, bool zPalka) {
    int n = 0;
    ZapiszPlik(sciezka, [&](WyjscieWyciagu& out) {
        // Built once over the set, it is asked again after each MoveNext and so has to follow the
        // current row.
        const PolaWyciagu w(rs);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (!wszystkie && !PlikElixir::platnoscMasowa(w)) continue;
            // Counted after the filter, so the line numbers run from 1 without gaps and the result
            // equals the number of lines passed to the output.
            ++n;
            out.linia(LiniaOperacjiOkna(rs, n, zPalka));
        }
    });
    return n;
}

} // namespace klient::wyciagi
