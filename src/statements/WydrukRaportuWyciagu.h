#pragma once
// The banded statement reports printed from the history window's operations. Each print
// fills the operator's work tables, reads the header and the lines back in the same
// transaction and prints what it read: a print that another terminal of the same
// operator starts meanwhile cannot change or delete the lines of this one, and nothing
// of the tables' order is left behind for the next print.
#include <QDate>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::wyciagi {

struct WydrukRaportu {
    int linie = 0;             // lines of the report
    bool wydrukowany = false;  // false when the printer dialog was cancelled
};

// Statement `numer` of year `rok` of the account on which `rachunki` stands, from the
// operations of `wyciagi` (walked from its first row): in booking order with the
// balance after each operation, or `wedlugKwoty` in order of the signed amount (the
// largest debit first; equal amounts in booking order) without it. The title is
// " Wyciąg numer <n> / <rok> z dnia <date>", the booking date of the statement's last
// line; G().DataOd is set to that date (without a line it keeps its value, and the
// title names it).
WydrukRaportu DrukujWyciagNumer2(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki, int numer,
                                 int rok, bool wedlugKwoty, bool zOknem, int numerOperatora);

// The operations booked from `od` to `do_`, both included, under the title
// "Wyciąg za okres <od> do <do_>".
WydrukRaportu DrukujWyciagZaOkres(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                                  const QDate& od, const QDate& do_, bool zOknem, int numerOperatora);

// Every operation `wyciagi` shows (under its filter), the counterparty's account as
// stored, without balances; the title names the account.
WydrukRaportu DrukujZestawienieOkna(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                                    bool zOknem, int numerOperatora);

} // namespace klient::wyciagi
