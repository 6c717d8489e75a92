#pragma once
// The base tables of a new database, and the two repairs that opening makes to a file
// that lacks them. The migration (Migracja.h) takes the base tables to the current version.
#include "db/Polaczenie.h"

namespace klient::db {

// Creates the sixteen base tables with their indexes, `Wersja` empty, on an open empty
// database, in one transaction. Throws BladBazy (nothing is left half made).
void ZalozBaze(Polaczenie& p);

// Adds `Autoryzacje.Dlugosc_pinu` when the table has no column of exactly that name, and
// creates an empty `Wersja` when there is no table of exactly that name. Returns true
// when `Wersja` was missing (the caller then asks for a restart). Throws BladBazy.
bool NaprawBaze(Polaczenie& p);

} // namespace klient::db
