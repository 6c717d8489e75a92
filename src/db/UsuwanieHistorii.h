#pragma once
// The booked operations (`Wyciagi`) of a deleted account, deleted in portions.
//
// An account's history may hold millions of rows: one transaction deleting them held every
// other terminal for as long. The account's deletion records the account in
// `RachunkiUsuwane` with the table's highest counter at that moment, in the transaction
// that removes the account's row, so no half-deleted account is ever shown; its operations
// then go in portions (db::WPorcjach), each stamping the days it deletes once
// (db::ZapiszZeStemplami), the last one taking the record away. Rows booked later under
// the same number (a counter above the recorded one) stay, as they would after one clean
// deletion. A program stopped at any point leaves the record: the next start, or the next
// deletion of an account on any terminal, finishes it.
#include "db/Polaczenie.h"

namespace klient::db {

// Records the operations of `rachunek` (whatever internal number they carry), up to the
// highest counter of the table now, as to be deleted. Call it in the transaction that
// removes the account.
void OznaczHistorieDoUsuniecia(Polaczenie& p, const QString& rachunek);

// Deletes the recorded operations of every account, in portions.
void DokonczUsuwanieHistorii(Polaczenie& p);

} // namespace klient::db
