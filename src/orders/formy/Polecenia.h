#pragma once
// Commands of the main window that open the windows of this folder.
#include "common/formy/Polecenie.h"

class QWidget;

namespace klient::zlecenia {

// "&Podsumowanie prowizji": the commission summary.
formy::PoPoleceniu mnuProwizja(QWidget& okno);

} // namespace klient::zlecenia
