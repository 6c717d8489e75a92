#pragma once
// The main window's commands of the counterparties: each opens its window modally in
// plain mode over the window it was started from (the three counterparty lists after
// the test of right 2) and closes the window's shared result set afterwards.
#include "common/formy/Polecenie.h"

class QWidget;

namespace klient::kontrahenci {

formy::PoPoleceniu mnuKontrahenci(QWidget& okno);              // "&Kontrahenci"
formy::PoPoleceniu mnuKontrahenciZagraniczni(QWidget& okno);   // "K&ontrahenci zagraniczni"
formy::PoPoleceniu mnuPlatnicyUS(QWidget& okno);               // "Płatnicy &Urzędów Skarbowych"
formy::PoPoleceniu mnuRachunkiKontrolowane(QWidget& okno);     // "Lista rachunków Urzędów &Skarbowych"
formy::PoPoleceniu mnuFormularzeUS(QWidget& okno);             // "Lista &formularzy Urzędów Skarbowych"

} // namespace klient::kontrahenci
