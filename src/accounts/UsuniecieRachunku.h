#pragma once
// Deleting an account from the local database with its booked and current operations
// and its access rows, in one transaction, with one journal line.
#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::rachunki {

// Deletes the operations of `rachunek` (whatever internal number they carry), the access
// rows and the account row of `nrRach`, then writes "Usunięcie rachunku <rachunek>" to
// the journal, all in one transaction: a failure leaves everything as it was.
void UsunRachunek(db::Polaczenie& p, const QString& rachunek, qint64 nrRach);

} // namespace klient::rachunki
