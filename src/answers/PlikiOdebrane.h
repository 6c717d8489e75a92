#pragma once
// The parts of the answer that stay files or texts: JPK statements, the bank's mail,
// the rate and stock tables, free files both ways, the bulletin, and the packages.
#include "answers/StanObrobki.h"

namespace klient::zwrotne {

// The path under `katalog` for a file named `nazwa` that does not exist yet: the name
// itself, else the name with "_1", "_2", ... before its extension.
QString WolnaNazwa(const QString& katalog, const QString& nazwa);

// Handles the files in their order. A JPK file whose name exists in `jpk` is kept
// beside it under a free name. With `ponownie` (a stored answer processed again) the
// outgoing side is left alone: the free files queued since and the package being
// built are not the ones this answer answered. File failures are thrown.
void SprawdzPlikiOdebrane(StanObrobki& stan, bool ponownie);

} // namespace klient::zwrotne
