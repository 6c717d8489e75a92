#pragma once
// The commands of the database folder on the main window's menu "Ad&ministracja".
#include "common/formy/Polecenie.h"

namespace klient::db {

// "&Redukcja zapisów" (right 1): the manual reduction.
formy::PoPoleceniu mnuRedukcja(QWidget& okno);
// "&Kompaktowanie bazy" (right 1): compacts the database.
formy::PoPoleceniu mnuKompakt(QWidget& okno);

} // namespace klient::db
