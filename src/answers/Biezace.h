#pragma once
// The current operations file `we/biezace.dbf`: table `Biezace` replaced by its lines.
#include "answers/StanObrobki.h"

namespace klient::zwrotne {

// Empties `Biezace` and stores the file's operations of the accounts that `Rachunki`
// holds (others are passed over). Damaged lines are skipped; their count is returned
// and noted. Database failures are thrown.
int AktualizujBiezace(StanObrobki& stan, const QString& sciezka);

} // namespace klient::zwrotne
