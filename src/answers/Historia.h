#pragma once
// The account history file `we/wyciagi.dbf`: booked operations added to `Wyciagi`,
// each once.
#include "answers/StanObrobki.h"

namespace klient::zwrotne {

// Adds the file's operations that are not stored yet. An operation is stored already
// when its group (account key, booking date, section) holds a row with the same
// document number, collective booking number and balance, compared in their stored
// form (an empty number is "0000000000", a longer one its first 10 characters).
// Short or damaged lines are skipped; their count is returned and noted. Sets
// odebranoWyciagi when a row was added. Database failures are thrown.
int Aktualizujwyciagi2(StanObrobki& stan, const QString& sciezka);

// The stored form of a document or collective booking number.
QString NumerDokumentuBazy(const QString& pole);

} // namespace klient::zwrotne
