#pragma once
// Deleting an account from the local database with its booked and current operations
// and its access rows, with one journal line.
#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::rachunki {

// Writes "Usunięcie rachunku <rachunek>" to the journal and deletes the current operations
// of `rachunek`, the access rows and the account row of `nrRach` in one transaction, which
// also records the account's booked operations (whatever internal number they carry) as to
// be deleted: a failure there leaves everything as it was. The booked operations then go
// in portions that let the other terminals in (db::DokonczUsuwanieHistorii), with those of
// any account whose deletion a stopped program left unfinished.
void UsunRachunek(db::Polaczenie& p, const QString& rachunek, qint64 nrRach);

} // namespace klient::rachunki
