#pragma once
// The main window's commands of the transmission.
#include "common/formy/Polecenie.h"

class QWidget;

namespace klient::transmisja {

// "&Transmisja": checks the client's header, requests the history with the first
// transmission of the day, takes the transmission lock, lets the operator choose the
// link and give the key-file PIN, runs the session window (again while the session
// rejects the PIN), then settles what the package carried and releases the lock.
formy::PoPoleceniu mnuTransmisja(QWidget& okno);

} // namespace klient::transmisja
