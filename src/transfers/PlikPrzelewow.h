#pragma once
// The outgoing transfers file of one send to the bank. Every transfer that is marked for
// sending, not yet sent and passes its final checks is completed with the bank-side data
// of its debit account, marked as taken into the package (`Numer_transmisji` -1 while the
// queue is being sent), counted in LiczbaPrzelewowDoWyslania, and written twice: one line
// of the transfers file for the bank and one ELIXIR-O line of `tmp/przelewy.txt`.
//
// Transmission mode (PlikNaDyskietke false): the transfers file is `wy/PRZELEWY.DBF` and
// the rows are read afresh: unsent, marked, in the order of their numbers. File mode
// (PlikNaDyskietke true): the file is `wy/tq.Dat` and the rows are those of the result
// set the caller holds, in its order. Either way only unsent rows are written.
//
// The first transfer that fails a check ends the run with its message; those written
// before it are the send. The whole run is one database transaction: when it breaks off
// with an error, nothing of it stays, neither in the database nor in the two files.
// The caller holds the transmission lock and sets LiczbaPrzelewowDoWyslania to 0.
#include <QString>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::przelewy {

// On the shared connection; transmission mode reruns the shared `datPrzelewy` with the
// send query, file mode works on `rsdatPrzelewy` as it stands.
void PrzygotujPrzelewy();
// On a given connection and result set (transmission mode reopens `rs` with the send query).
void PrzygotujPrzelewy(db::Polaczenie& p, db::Recordset& rs);

// The query of the transfers a transmission sends.
extern const QString ZapytanieWysylki;

// Paths of the files a run writes.
QString PlikPrzelewowDlaBanku(bool trybPliku);   // wy/PRZELEWY.DBF or wy/tq.Dat
QString PlikElixirWysylki();                     // tmp/przelewy.txt

} // namespace klient::przelewy
