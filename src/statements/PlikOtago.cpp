/*
 * Produces the mass payment file in two walks over the same statement, because the opening line
 * states totals that come before the records. SumyWyciaguOtago gathers them first, its result
 * feeds both NazwaPlikuOtago and ZapiszOtago, and the latter returns to the statement's start and
 * writes. Both walks pick rows by the same virtual account test, which keeps the announced count
 * equal to the records written.
 */
#include "statements/PlikOtago.h"

#include "common/base/Funkcje.h"
#include "statements/KodyOperacjiSwift.h"

namespace klient::wyciagi {

namespace {

QString dzienOtago(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QString cudzyslowOtago(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }
QString mpsOtago(db::Recordset& rs) { return RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value()); }
QVariant poleOtago(db::Recordset& rs, const char* k) { return rs.Fields(QLatin1String(k)).Value(); }

} // namespace

SumyOtago SumyWyciaguOtago(PrzebiegWyciagu& p) {
    SumyOtago s;
    // Today stands in when the statement has no rows.
    s.dataWyciagu = p.dzis;
    if (!naPoczatekWyciagu(p, false)) return s;
    QString pierwszy;
    for (; !p.rs.Eof() && wWyciagu(p); p.rs.MoveNext()) {
        // Taken before the virtual account test, so rows that are not mass payments also move the
        // date on.
        s.dataWyciagu = dataWymagana(p.rs, "Data_ksiegowania");
        if (mpsOtago(p.rs).isEmpty()) continue;
        const QString mps = tekst(p.rs, "MPS");
        if (s.licznik == 0) pierwszy = mps;
        // Overwritten at each payment, so the last one wins, while pierwszy keeps the first.
        s.rozszerzenie = mps.mid(11, 3);
        ++s.licznik;
        // A payment with a Null amount is counted but adds nothing to the sum; its record has an
        // empty amount field.
        if (const auto kw = kwotaLubNull(p.rs, "Kwota")) s.suma += *kw;
    }
    // An MPS of "12345678901234567890123456" and 5 March 2024 give "1234202403051".
    s.identyfikator = pierwszy.mid(10, 4) + dzienOtago(s.dataWyciagu) + QLatin1Char('1');
    return s;
}

QString NazwaPlikuOtago(const QDate& dzis, const SumyOtago& s) {
    // 20240305 becomes "umg40305", and with the extension "234" the name is "umg40305.234".
    const QString nazwa = QStringLiteral("umg") + dzienOtago(dzis).mid(3);
    return s.rozszerzenie.isEmpty() ? nazwa : nazwa + QLatin1Char('.') + s.rozszerzenie;
}

void ZapiszOtago(WyjscieWyciagu& out, PrzebiegWyciagu& p, const SumyOtago& s) {
    if (s.licznik == 0 || !naPoczatekWyciagu(p, false)) return;
    const QString dzien = dzienOtago(s.dataWyciagu);
    out.linia(QStringList{QStringLiteral("01"), s.identyfikator, dzienOtago(p.dzis), dzien,
                          cudzyslowOtago(p.rachunek.rachunek.trimmed()), cudzyslowOtago(p.rachunek.posiadacz),
                          QString::number(s.licznik), KwotaWGroszachZeZnakiem(s.suma), QString(), QString(), QString(),
                          QString(), QString()}
                  .join(QLatin1Char(',')));
    db::Recordset& rs = p.rs;
    for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) {
        const QString mps = mpsOtago(rs);
        if (mps.isEmpty()) continue;
        const auto kw = kwotaLubNull(rs, "Kwota");
        // Each record repeats the opening line's identifier, and its reference and booking date
        // use the statement's date, not the row's own.
        out.linia(QStringList{QStringLiteral("02"), QStringLiteral("\"Incoming payment\""), s.identyfikator, cudzyslowOtago(mps),
                              dzien + tekst(rs, "Przekroj") + tekst(rs, "Numer_dokumentu"), kw ? KwotaWGroszach(*kw) : QString(),
                              dzien, data(rs, "DataNadania", QStringLiteral("yyyyMMdd")),
                              cudzyslowOtago(Polacz4(poleOtago(rs, "Nazwa_nadawcy_1"), poleOtago(rs, "Nazwa_nadawcy_2"),
                                                     poleOtago(rs, "Nazwa_nadawcy_3"), poleOtago(rs, "Nazwa_nadawcy_4"))),
                              cudzyslowOtago(Polacz4(poleOtago(rs, "Tytul_1"), poleOtago(rs, "Tytul_2"), poleOtago(rs, "Tytul_3"),
                                                     poleOtago(rs, "Tytul_4")))}
                      .join(QLatin1Char(',')));
        ++p.licznik;
    }
}

} // namespace klient::wyciagi
