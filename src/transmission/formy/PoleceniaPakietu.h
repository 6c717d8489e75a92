#pragma once
// The main window's commands of the transmission's package side: the archive of
// transmissions ("&Transmisje" of "&Archiwum"), the statement requests ("&Wyciągi") and
// the free files to send ("&Dodatkowe pliki do wysłania").
#include "common/formy/Polecenie.h"

namespace klient::transmisja {

formy::PoPoleceniu mnuEdycjaTransmisji(QWidget& okno);
formy::PoPoleceniu mnuWyciagi(QWidget& okno);
formy::PoPoleceniu mnuPliki(QWidget& okno);

} // namespace klient::transmisja
