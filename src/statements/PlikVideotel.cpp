/*
 * Turns each row of the chosen statement into one line of quoted fields, taking the account and
 * currency from the run and the rest from the row. The sign of the amount decides which party is
 * shown.
 */
#include "statements/PlikVideotel.h"

namespace klient::wyciagi {

namespace {

// "#0.00" with a point; a missing amount gives an empty field.
QString kwotaVideotel(const std::optional<Kwota>& k) { return k ? k->zaokraglona(2).tekst(2, QLatin1Char('.')) : QString(); }

// The dates with the Polish regional date separator.
QString dataVideotel(db::Recordset& rs, const char* kolumna) { return data(rs, kolumna, QStringLiteral("dd.MM.yyyy")); }

// Only the ends are trimmed: an empty part in the middle leaves its blank, so "A", "", "B", ""
// gives "A", two blanks and "B".
QString polaczVideotel(db::Recordset& rs, const char* a, const char* b, const char* c, const char* d) {
    return QStringList{tekst(rs, a), tekst(rs, b), tekst(rs, c), tekst(rs, d)}.join(QLatin1Char(' ')).trimmed();
}

} // namespace

// The third field is the balance before the operation: a balance of 150 after a debit of -50 gives
// 200.00. It stays empty when either figure is missing. A debit names the recipient and his
// account; a credit, a zero or a missing amount names the sender.
QString PlikVideotel::linia(db::Recordset& rs, const RachunekPliku& r) {
    const auto kw = kwotaLubNull(rs, "Kwota");
    const auto saldo = kwotaLubNull(rs, "Saldo");
    const bool odbiorca = kw && *kw < Kwota();
    const QStringList pola{
        dataVideotel(rs, "Data_ksiegowania"),
        r.rachunek,
        kw && saldo ? kwotaVideotel(*saldo - *kw) : QString(),
        kwotaVideotel(saldo),
        r.waluta,
        kwotaVideotel(kw),
        tekst(rs, "Numer_dokumentu"),
        odbiorca ? polaczVideotel(rs, "Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4")
                 : polaczVideotel(rs, "Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4"),
        r.waluta,
        dataVideotel(rs, "DataNadania"),
        tekst(rs, odbiorca ? "Rachunek_odbiorcy" : "Rachunek_nadawcy"),
        polaczVideotel(rs, "Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4"),
    };
    return QLatin1Char('"') + pola.join(QStringLiteral("\" \"")) + QLatin1Char('"');
}

// Writes nothing when the statement is not found, and stops at the first row that is not part of
// it.
void PlikVideotel::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    if (!naPoczatekWyciagu(p, false)) return;
    for (; !p.rs.Eof() && wWyciagu(p); p.rs.MoveNext()) {
        out.linia(linia(p.rs, p.rachunek));
        ++p.licznik;
    }
}

} // namespace klient::wyciagi
