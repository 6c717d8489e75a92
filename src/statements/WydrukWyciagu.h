#pragma once
// The statement as fixed-pitch text on the default printer: one statement chosen by
// its number and year, or the operations of a range of booking dates, walked in the
// history's own order (rsdatWyciagi as the window holds it), debits and credits in one
// run or in two runs, debits first.
#include "statements/WydrukWspolne.h"

#include <QDate>

#include <optional>

namespace klient::db { class Recordset; }

namespace klient::wyciagi {

// Prints statement `numer` (by number) or the range `odDaty` .. `doDaty` (no number).
// `rachunki` stands on the account. By number `odDaty` becomes the booking date of the
// statement's first operation and `doDaty` is only printed in the closing block.
// "Brak zapisów" when nothing matches; a failure goes to the error handler with
// "Wydruki DrukujWyciag" and the document begun is dropped.
void DrukujWyciag(db::Recordset& wyciagi, const db::Recordset& rachunki, const std::optional<WybranyWyciag>& numer,
                  QDate& odDaty, const QDate& doDaty, bool podzialWnMa);

} // namespace klient::wyciagi
