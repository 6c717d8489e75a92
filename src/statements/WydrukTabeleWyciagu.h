#pragma once
// The work tables of the banded statement reports: before each such print the
// operator's rows of NaglowekWyciagu (one header: bank, holder, account, rates, deposit-
// guarantee notice) and WydrukWyciagu (one line per operation, split into debit and
// credit, with joined texts and laid-out account numbers) are written anew. The rows
// carry the operator's number in `Lp`; other operators' rows are never touched.
#include <QDate>
#include <QString>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::wyciagi {

// Which report the tables are filled for.
enum class RodzajWydruku {
    Numer,     // one statement by number and year
    Okres,     // the booking dates od .. do_
    Biezacy,   // every row the history window shows
};

struct WyborWierszy {
    RodzajWydruku rodzaj = RodzajWydruku::Biezacy;
    int numer = 0;
    int rok = 0;
    QDate od, do_;
};

struct WynikWypelnienia {
    int linie = 0;             // lines written
    QDate dataOstatniej;       // booking date of the last line written (invalid: none)
};

// The operator key of the work tables: the operator's number as plain decimal text.
QString KluczOperatora(int numerOperatora);

// Deletes the operator's rows and writes the header from the account row on which
// `rachunki` stands and one line per operation of `wyciagi` (walked from its first row
// to its end) that the choice lets through, all in one transaction.
WynikWypelnienia WypelnijTabeleWyciagu(db::Polaczenie& p, db::Recordset& wyciagi, const db::Recordset& rachunki,
                                       const WyborWierszy& wybor, int numerOperatora);

// The account laid into the printed mask, followed by the virtual account of a mass
// payment ("  <W> " and the same mask) when `mps` is not blank.
QString RachunekZMps(const QString& rachunek, const QString& mps);

} // namespace klient::wyciagi
