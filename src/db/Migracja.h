#pragma once
// The schema migration: brings a database from the version stored in `Wersja` to the
// current one, step by step. A new database (ZalozBaze) runs every step from version 0.
#include "db/Polaczenie.h"

#include <QString>
#include <functional>

namespace klient::db {

constexpr int WersjaAktualna = 126;

// Writes one journal line (the journal of common/ is above this library).
using DoDziennikaFn = std::function<void(const QString&)>;

// Runs the steps from the stored version up to `doWersji` (tests stop early to build an
// old database), committing inside step 32 to 33, at 44, 64, 96 and at the end. Journal
// lines "Modyfikacja bazy danych do wersji: N" go through `doDziennika` inside the
// transaction at 64 and at the end; a run that changed the version then shows
// "Modyfikacja wersji bazy danych zakończona poprawnie", after what a step has to tell
// (the operators given new numbers by the step to 120). Returns the version reached.
//
// On a failure the run's transaction is rolled back to the last commit point, where the
// stored version matches the tables, and the error (BladBazy) is thrown: the caller
// reports it and ends the program, which must not go on with an older schema.
int AktualizujWersje(Polaczenie& p, const DoDziennikaFn& doDziennika, int doWersji = WersjaAktualna);

// For tests: makes the step that ends at `wersjaDocelowa` fail after its statements,
// with an error of the engine. 0 switches it off.
void ustawAwarieMigracji(int wersjaDocelowa);

} // namespace klient::db
