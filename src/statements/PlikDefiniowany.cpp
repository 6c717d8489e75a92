/*
 * Fills a template taken from a setting, once per operation of the statement. The work has two
 * stages: szablonWyciagu puts in the values that hold for the whole statement, then liniaOperacji
 * takes that half-filled text and completes a fresh copy for the current row. Symbols that neither
 * stage knows stay in the line as typed.
 */
#include "statements/PlikDefiniowany.h"

#include "common/Parametry.h"
#include "statements/KodyOperacjiSwift.h"

namespace klient::wyciagi {

const QString& PlikDefiniowany::Klucz() {
    static const QString k = QStringLiteral("Definicja wyciągu");
    return k;
}

const QString& PlikDefiniowany::DomyslnySzablon() {
    static const QString s = QStringLiteral("@rm|@dk|@rw@n|@top|0|@typ|@t3|@k1@k2|@k3@k4|@kk|@kw|@t1@t2@t3@t4|@bk|@rk@t4");
    return s;
}

// Tests the same setting that zapiszOperacje reads. DomyslnySzablon is no fallback in either
// place: with an empty setting nothing is written.
QString PlikDefiniowany::brakDanych() const {
    return CzytajParametr(Klucz(), QString()).isEmpty() ? QStringLiteral("Brak definicji wyciągu") : QString();
}

QString PlikDefiniowany::szablonWyciagu(const QString& szablon, const PrzebiegWyciagu& p) {
    QString s = szablon;
    // Padded with zeros to three digits: statement 7 gives "007", and 1234 stays whole.
    s.replace(QLatin1String("@n"), QStringLiteral("%1").arg(p.numer, 3, 10, QLatin1Char('0')));
    s.replace(QLatin1String("@rm"), p.rachunek.rachunek);
    s.replace(QLatin1String("@kw"), p.rachunek.waluta);
    s.replace(QLatin1String("@rw"), QString::number(p.rok));
    return s;
}

QString PlikDefiniowany::liniaOperacji(const QString& szablon, db::Recordset& rs) {
    const auto kw = kwotaLubNull(rs, "Kwota");
    // A zero amount (and a missing one) takes the sender's side.
    const bool odbiorca = kw && *kw < Kwota();
    // The other party is chosen by sign: -50 takes the payee's account and names, 50 the payer's.
    // The same flag indexes the rows of nazwy below, so its payer row must stay first.
    const QString konto = tekst(rs, odbiorca ? "Rachunek_odbiorcy" : "Rachunek_nadawcy");
    const QString kwota = kw ? LiczbaOgolna(*kw) : QString();
    const char* nazwy[2][4] = {{"Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4"},
                               {"Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4"}};
    const auto typ = rs.Fields(QStringLiteral("Typ_operacji"));
    QString l = szablon;
    l.replace(QLatin1String("@t1"), tekst(rs, "Tytul_1"));
    l.replace(QLatin1String("@t2"), tekst(rs, "Tytul_2"));
    l.replace(QLatin1String("@t3"), tekst(rs, "Tytul_3"));
    l.replace(QLatin1String("@t4"), tekst(rs, "Tytul_4"));
    l.replace(QLatin1String("@dk"), data(rs, "Data_ksiegowania", QStringLiteral("yyyy-MM-dd")));
    // "@kk" forces a decimal point and "@kp" a decimal comma. Each works on its own copy because
    // replace changes the string it is called on.
    l.replace(QLatin1String("@kk"), QString(kwota).replace(QLatin1Char(','), QLatin1Char('.')));
    l.replace(QLatin1String("@kp"), QString(kwota).replace(QLatin1Char('.'), QLatin1Char(',')));
    l.replace(QLatin1String("@rk"), konto);
    // Eight characters after the first two: "12345678901234567890123456" gives "34567890". A
    // shorter account gives fewer or none.
    l.replace(QLatin1String("@bk"), konto.mid(2, 8));
    l.replace(QLatin1String("@k1"), tekst(rs, nazwy[odbiorca][0]));
    l.replace(QLatin1String("@k2"), tekst(rs, nazwy[odbiorca][1]));
    l.replace(QLatin1String("@k3"), tekst(rs, nazwy[odbiorca][2]));
    l.replace(QLatin1String("@k4"), tekst(rs, nazwy[odbiorca][3]));
    l.replace(QLatin1String("@top"), typ.isNull() ? QString() : QString::number(typ.toLongLong()));
    // The description as the statement files classify the operation, with a plain
    // "przelew" where nothing else applies.
    KodOperacji k = KodyOperacjiSwift(rs);
    if (k.opis == QLatin1String("Przelew")) k.opis = QStringLiteral("przelew");
    l.replace(QLatin1String("@typ"), k.opis);
    return l;
}

void PlikDefiniowany::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    const QString szablon = CzytajParametr(Klucz(), QString());
    if (szablon.isEmpty()) return;
    if (!naPoczatekWyciagu(p, true)) return;
    // Done once, after the cursor is on the statement and before the walk, since these values do
    // not change from row to row.
    const QString wyciagu = szablonWyciagu(szablon, p);
    for (; !p.rs.Eof() && wWyciagu(p); p.rs.MoveNext()) {
        ++p.licznik;
        out.linia(liniaOperacji(wyciagu, p.rs));
        p.zapamietaj();
    }
}

} // namespace klient::wyciagi
