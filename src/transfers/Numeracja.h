#pragma once
// Numbers of transfers, currency orders and counterparties, handed out from the one
// counter row of `Ostatni_Nr_Przelewu` (`Przelew`, `Zlecenie`, `Kontrahent`), and the
// amount text of the outgoing transfers file.
//
// Several terminals share the counter row. Each number is taken in one atomic step:
// inside a write transaction the counter is raised by one and read back, so no two
// connections can ever receive the same counter value, and a number already held by a
// row (`Przelewy` for transfers, `Zlecenia` for currency orders) is passed over. The
// terminals taking numbers take turns (KolejNumeracji.h), so one that takes numbers
// back to back does not starve another, and the one in its turn takes the numbers of those
// queued behind it in the same transaction; a busy database is waited for within the
// connection's limit and never reaches the caller before it.
#include "common/base/Kwota.h"

#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::przelewy {

// The next transfer number (1 or more). A failure (no counter row, a refused write) is
// reported through the error handler ("Przelewy DajNumerPrzelewu") and gives 0; the
// counter is then as it was. Inside a transaction the caller has open on `p` the failure
// is thrown instead, so that no message is shown while the transaction holds the lock.
int DajNumerPrzelewu();
int DajNumerPrzelewu(db::Polaczenie& p);

// The next currency-order number (passing over numbers held in `Zlecenia`) and the next
// counterparty number (the counter alone). Failures that are not another terminal's
// lock (no counter row, a refused write) are thrown (BladBazy).
int DajNumerZlecenia();
int DajNumerZlecenia(db::Polaczenie& p);
int DajNumerKontrahenta();
int DajNumerKontrahenta(db::Polaczenie& p);
// A block of `ile` (1 or more) consecutive counterparty numbers taken in one step; returns
// the first. Failures are thrown (BladBazy).
int DajNumeryKontrahentow(db::Polaczenie& p, int ile);

// The amount as the outgoing transfers file writes it: "." as the decimal separator,
// no grouping, no trailing zeros, no decimal part when whole (1500, 1500.5, 0.01, -12.25).
QString KwotaNaTekst(Kwota kwota);

} // namespace klient::przelewy
