#pragma once
// The standard statement printout: one statement chosen by its number and booking year,
// in the bank's text layout: the heading, every debit, then every credit with its
// counterparty, the turnovers, the closing balance, interest and commission sums, the
// deposit-guarantee notice of the account and the legal footnote.
#include "statements/WydrukWspolne.h"

namespace klient::db { class Recordset; }

namespace klient::wyciagi {

// Prints statement `wyciag` from `wyciagi` (the history in its order) of the account
// on which `rachunki` stands. "Brak zapisów" when the statement has no row; a failure
// goes to the error handler with "Wydruki DrukujWyciagStandard" and the document
// begun is dropped.
void DrukujWyciagStandard(db::Recordset& wyciagi, const db::Recordset& rachunki, const WybranyWyciag& wyciag);

} // namespace klient::wyciagi
