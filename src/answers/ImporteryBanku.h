#pragma once
// The importers of the bank's reference tables as the answer processing takes them:
// keyed by their file in `we`, each showing its status text, moving the bar from the
// step's start towards its target and setting it there when the step says so.
#include "answers/ObrobDaneZwrotne.h"

namespace klient::zwrotne {

ImporteryTabel ImporteryBanku();

} // namespace klient::zwrotne
