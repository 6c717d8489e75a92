#pragma once
// The main window's commands of the mail and the rate tables.
#include "common/formy/Polecenie.h"

class QWidget;

namespace klient::poczta {

// "P&oczta": the mail to the bank in the editor (right 7, no transmission running); the
// editor stores the changed mail in the request row as it closes (ZapiszPoczteSkryptu).
formy::PoPoleceniu mnuPoczta(QWidget& okno);
// "Kursy &walut": the list of the received rate tables (no right asked).
formy::PoPoleceniu mnuKursyWalut(QWidget& okno);
// "&Biuletyn": the last bulletin of the bank, or "Brak biuletynu !".
formy::PoPoleceniu mnuBiuletyn(QWidget& okno);

} // namespace klient::poczta
