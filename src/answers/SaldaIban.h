#pragma once
// The accounts and balances file `we/rachiban.lrq`: accounts added and brought up to
// date, renumbered, made visible to their operators, the unlisted ones zeroed, closed
// deposits removed.
#include "answers/StanObrobki.h"

namespace klient::zwrotne {

// Applies the file. Damaged lines (fields missing, a number that does not read, no
// internal account number) are skipped; their count is returned and noted. Statement
// requests are not cleared here: see ZakonczZadaniaWyciagow. A renumbered account's
// booked operations are only recorded to be moved (db/PrzenoszenieHistorii.h): they move
// when db::DokonczUsuwanieHistorii runs after the caller's commit. Database failures are
// thrown.
int AktualizujSaldaIban(StanObrobki& stan, const QString& sciezka);

// The statement requests of the accounts the balances file listed are done: their
// `Od_daty` emptied and `JPK` cleared. Run once their history is stored.
void ZakonczZadaniaWyciagow(StanObrobki& stan);

} // namespace klient::zwrotne
