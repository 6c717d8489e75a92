#pragma once
// The outgoing orders file wy/zlecenia.DBF: every currency order that is marked for
// sending, not yet sent (or left at -1 by an unfinished transmission) and correctly
// signed, one comma-separated line of 42 fields each, in ascending order number, ended
// by CR LF. Texts that travel to the bank lose their quotes and commas and are written
// in Mazovia; the others as stored in Windows-1250. Each order written is marked as
// taken into the package (`Numer_transmisji` -1).
//
// The file and the marks agree: the lines are made first, then the file is written and
// the marks saved in one transaction; when either fails, no file is left and no order
// is marked.
#include <QByteArray>
#include <QString>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::zlecenia {

// The line of the current order of `rs` without its CR LF. `klient` is field 15.
// A null date or country is refused (BladFormatu).
QByteArray LiniaZlecenia(const db::Recordset& rs, const QString& klient);

// Field 15: the `Klient` of the debit account among the accounts of operator
// `operatorNr`, or the client number when the account is not among them.
QString KlientRachunku(db::Polaczenie& p, const QString& rachunek, int operatorNr, double numerKlienta);

// The number of orders written into the orders file of this transmission.
int& LiczbaZlecenWPaczce();

// Writes the file `sciezka` (KatalogProgramu/wy/zlecenia.DBF when empty) with the
// orders that qualify and returns how many lines it holds (also kept in
// LiczbaZlecenWPaczce). With WyslacZaznaczone off, or no marked unsent order, nothing
// is written and -1 is returned (the count keeps its value). Orders whose signatures the
// check refuses are shown by the check and left out. Failures are thrown.
int PrzygotujZlecenia(db::Polaczenie& p, const QString& sciezka = QString());

// The same on the shared connection, with a failure reported through the error handler
// ("Zlecenia PrzygotujZlecenia "): the hook of the transmission's preparation.
void PrzygotujZleceniaDoPaczki();

} // namespace klient::zlecenia
