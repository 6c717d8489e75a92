#pragma once
// The pop-up menu under a window's button ("Szukaj kontrah.", "Inne", "Drukuj"): the one way
// every window opens such a menu, so that all of them behave alike.
class QMenu;
class QPushButton;

namespace klient::formy {

// The button's click (by the mouse, Space, Enter or its access key) opens `menu` just under
// the button, its left edge on the button's, wherever the mouse pointer is. While it is
// open the menu takes every key itself (the arrows move its highlight, Enter triggers the
// entry, Escape closes it): the window behind, even one that sees the keys of all its
// children first, gets none of them.
void menuPrzycisku(QPushButton* przycisk, QMenu* menu);

// The menu that `menuPrzycisku` put under `przycisk`, or nullptr.
QMenu* menuPodPrzyciskiem(const QPushButton& przycisk);

} // namespace klient::formy
