#pragma once
// The printouts of this folder as the transfer list and the transfer editors take them.
#include "transfers/WydrukiListy.h"

namespace klient::wydruki {

// The list's printouts: the text order, the bank forms (written through the work table
// of the shared connection), the two list printouts and the drawn form.
przelewy::WydrukiListy WydrukiListyPrzelewow();

} // namespace klient::wydruki
