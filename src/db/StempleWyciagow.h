#pragma once
// Writes of many booked operations (`Wyciagi`) that stamp the days they change themselves.
//
// Every change a walk in pieces could have read is stamped per account and booking day in
// ZmianyWyciagow (docs/statement-files.md). Row triggers do it for any writer, one row at
// a time: two stamps for every row a statement moves to another account, one for every row
// it deletes. A write of many rows goes through here instead: the days it changes get one
// stamp each, one value above every stamp before, in the write's own transaction, and the
// row triggers stand aside for that one statement (the engine's triggers are switched off
// on this connection alone while it runs, and on again before anything else is run on it,
// so no other connection and no other statement ever goes without them).
#include "db/Polaczenie.h"

namespace klient::db {

// Stamps the (NrRach, Data_ksiegowania) pairs that `dni` selects (with `parametryDni`;
// pairs with a Null are read by no walk and left), then runs `zapis` (with `parametry`),
// in one transaction (a savepoint inside a running one). `dni` must select every account
// and day of a row `zapis` changes: where it moves a row, the old and the new. Returns the
// rows `zapis` changed.
int ZapiszZeStemplami(Polaczenie& p, const QString& dni, const QVariantList& parametryDni, const QString& zapis,
                      const QVariantList& parametry);

// Deletes the rows of `Wyciagi` whose `Numer` the SELECT `numery` gives (with `parametry`),
// in one transaction (a savepoint inside a running one), and stamps the account and day of
// every row deleted, each pair once: the pairs are taken from the rows as the deletion
// reads them, so nothing is read twice. Returns the rows deleted.
int UsunZeStemplami(Polaczenie& p, const QString& numery, const QVariantList& parametry);

// Gives a new connection what UsunZeStemplami needs (its SQL function); an engine code.
int zarejestrujStempleWyciagow(sqlite3* db);

} // namespace klient::db
