#pragma once
// The points at which a test steps in (common/base/PunktPrzerwania.h), under the names
// the database layer and its users have always called them by.
#include "common/base/PunktPrzerwania.h"

namespace klient::db {

using klient::punktPrzerwania;
using klient::przerwijW;
using klient::ustawAkcjePunktu;

} // namespace klient::db
