#pragma once
// The booked operations (`Wyciagi`) of a deleted account or of a reduced period, deleted
// in portions.
//
// An account's history may hold millions of rows: one transaction deleting them held every
// other terminal for as long. The account's deletion records the account in
// `RachunkiUsuwane` with the table's highest counter at that moment, in the transaction
// that removes the account's row, so no half-deleted account is ever shown; its operations
// then go in portions (db::WPorcjach), each stamping the days it deletes once
// (db::UsunZeStemplami), the last one taking the record away. Rows booked later under
// the same number (a counter above the recorded one) stay, as they would after one clean
// deletion. A program stopped at any point leaves the record: the next start, or the next
// deletion of an account on any terminal, finishes it. A reduction records its period in
// `WyciagiRedukowane` the same way, in the transaction of its other deletions and journal
// lines; its rows then go in portions as an account's. The moves of the accounts import
// are finished here too, after the deletions.
#include "db/Polaczenie.h"

#include <QDate>

#include <functional>

#include <optional>

namespace klient::db {

// Records the operations of `rachunek` (whatever internal number they carry), up to the
// highest counter of the table now, as to be deleted. Call it in the transaction that
// removes the account.
void OznaczHistorieDoUsuniecia(Polaczenie& p, const QString& rachunek);

// Records the operations booked up to `do_` (and from `od`, when given), up to the highest
// counter of the table now, as to be deleted. Call it in the reduction's transaction.
void OznaczRedukcjeHistorii(Polaczenie& p, QDate do_, std::optional<QDate> od = std::nullopt);

// Deletes the recorded operations of every account and period, then moves those of every
// account renumbered (db/PrzenoszenieHistorii.h), in portions. Returns the rows it deleted
// or moved. `poPorcji` (when given) gets the rows done so far after each portion's commit.
int DokonczUsuwanieHistorii(Polaczenie& p, const std::function<void(int usuniete)>& poPorcji = {});

// True while a record is left: a deletion or a move stopped, or running on another terminal.
bool ZostaloDoUsuniecia(const Polaczenie& p);

// The condition (SQL) true for a row of `Wyciagi` under the name `w` that a record still
// holds for deletion: no longer stored, though its portion has not come yet.
QString CzekaNaUsuniecie(const QString& w);

} // namespace klient::db
