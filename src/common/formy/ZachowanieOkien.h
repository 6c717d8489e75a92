#pragma once
// What every window of the program does alike, set once for the whole application:
// Enter (or the keypad's Enter) presses the push or tool button that has the focus, in every
// dialog and window, whether or not it is the default button; a button that gets the
// focus shows it, and so does a tab bar; a dialog opens centred on its owner (the window it belongs to, else
// the active window, else the screen), so it is placed even where no window manager
// places it, at least as wide as its caption needs (SzerokoscTytulu.h), and always wholly
// on its screen (its top-left corner on the screen when it is larger than the screen);
// a window that closes while it has the focus gives the focus back to its owner; an access key that a button shares with a menu of its
// window's menu bar opens the menu each time it is pressed; a shared access key that
// lands on a radio button chooses it; Enter in a field that the field does not take walks
// on to the next field as PoleNastepne.h says (in the last one, with only buttons after it,
// it presses the default button); and the keyboard rules of RegulyKlawiszy.h (Alt+letter,
// Escape, a closed menu).
class QAbstractButton;
class QWidget;

namespace klient::formy {

// Installs the behaviour on the running QApplication; a second call changes nothing.
void zainstalujZachowanieOkien();

// Centres `okno` on its owner: its parent's window (or, while that one is not shown yet,
// the nearest shown window it belongs to), else the active window (when that is another
// window), else the available part of its screen; then moved as little as needed to lie
// wholly on the available part of the screen.
void wysrodkuj(QWidget& okno);

// Presses `przycisk` as Enter presses it: once. An Enter that comes while its click still
// runs (a save that lets events in, a held key's repeat) presses nothing.
void nacisnijRaz(QAbstractButton& przycisk);

} // namespace klient::formy
