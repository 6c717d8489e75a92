#pragma once
// The keyboard rules every window keeps alike, applied by the window behaviour
// (ZachowanieOkien) to each key press before the control that has the focus sees it:
// - Alt (or Alt+Shift) with a letter or digit that no access key of the window took never
//   reaches a text box: it beeps (a menu that is open keeps its own letters);
// - Escape that no control of a dialog took presses the dialog's cancel button (the one
//   named cmdCancel, cmdAnuluj or CancelButton, when shown and enabled), so that it does
//   what Anuluj does; a dialog without one keeps its own Escape;
// - a menu closed by Escape hands the keyboard back to the control that had it before,
//   instead of leaving the menu bar in its keyboard mode.
// And one a form asks for, for a box: Enter in it moves on to the next box (the first box
// of a pair that must match moves on to its confirmation; a box checked before the next
// one is checked first) instead of pressing the dialog's default button, which Enter in
// the other boxes, the last one included, presses.
#include <functional>

class QDialog;
class QKeyEvent;
class QMenu;
class QObject;
class QWidget;

namespace klient::formy {

// True when the key press reaching `o` is an Alt+letter to be refused (it has beeped).
bool odrzucAltZLitera(QObject* o, const QKeyEvent& k);

// True when Escape, reaching the dialog `o` itself, has pressed its cancel button.
bool escapeJakAnuluj(QObject* o, const QKeyEvent& k);

// The menu `menu` is being hidden: once it is gone, a menu bar it leaves in the keyboard
// mode gives the focus back to the control that had it.
void poZamknieciuMenu(QMenu& menu);

// The cancel button of the dialog, if it is shown and enabled.
QWidget* przyciskAnuluj(QDialog& okno);

// Enter in `pole` moves the focus on to `dalej`, as Tab does (the box's leaving checks run),
// once `sprawdz` (when given) has accepted the box; a refusal keeps the focus in it (the
// check shows its own message). While `dalej` is disabled or hidden, `pole` is the last
// box and Enter in it presses the default button.
void enterPrzechodzi(QWidget* pole, QWidget* dalej, std::function<bool()> sprawdz = {});

} // namespace klient::formy
