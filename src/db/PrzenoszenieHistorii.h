#pragma once
// The booked operations (`Wyciagi`) of an account moved to its new internal number, in
// portions.
//
// The accounts import renumbers an account in the transaction of the bank's balances: its
// row, transfers and authorizations at once, and a record of the move of its history in
// `WyciagiPrzenoszone (Z, Na, DoNumeru)` with the table's highest counter at that moment.
// The history itself (it may hold millions of rows) then goes in portions after that commit
// (db::DokonczUsuwanieHistorii, db/UsuwanieHistorii.h), each moving the next rows of the
// old number up to the counter recorded and stamping their days once under both numbers;
// the last one takes the record away. Records are finished one after another in the order
// they were made, so a chain in one file (an account leaving a number another one takes)
// ends as one clean run of the file. A row booked later under the old number stays there,
// as it would after one clean run.
#include "db/Polaczenie.h"

#include <optional>

namespace klient::db {

// Records the operations under internal number `z`, up to the highest counter of the
// table now, as to be moved to `na`. Call it in the transaction that renumbers the account.
void OznaczPrzeniesienieHistorii(Polaczenie& p, qint64 z, qint64 na);

// Moves up to `wierszy` rows of the first move recorded, each of their days stamped once
// under the old and the new number; the portion that finds fewer rows takes the record
// away. The rows moved; none when no move is recorded.
std::optional<int> PrzeniesPorcje(Polaczenie& p, int wierszy);

} // namespace klient::db
