#pragma once
// A command of a menu or the toolbar is a free function of the subsystem that owns it,
// declared in a header of that subsystem's formy/ folder (Polecenia.h). It gets the
// window it was started from (the owner of what it opens) and tells the main window
// whether to refresh its request marks afterwards. The main window's command table
// points at these functions. A command reports its own failures; what escapes it is
// reported by the main window with its caption.
class QWidget;

namespace klient::formy {

enum class PoPoleceniu {
    Nic,     // nothing the marks show can have changed
    Odnow,   // the main window refreshes its request marks
};

using Polecenie = PoPoleceniu (*)(QWidget& okno);

} // namespace klient::formy
