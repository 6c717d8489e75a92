#pragma once
// The keyboard rules every window keeps alike, applied by the window behaviour
// (ZachowanieOkien) to each key press before the control that has the focus sees it:
// - Alt (or Alt+Shift) with a letter or digit that no access key of the window took never
//   reaches a text box: it beeps (a menu that is open keeps its own letters);
// - Escape that no control of a dialog took presses the dialog's cancel button (the one
//   named cmdCancel, cmdAnuluj or CancelButton, when shown and enabled), so that it does
//   what Anuluj does; a dialog without one keeps its own Escape;
// - a menu closed by Escape hands the keyboard back to the control that had it before,
//   instead of leaving the menu bar in its keyboard mode;
// - in an open menu, a letter that several entries share only moves the highlight to the
//   next of them, round and round, a submenu among them too, which is not opened even for
//   a moment: it opens by Enter or Right, as any highlighted submenu does (the toolkit
//   would open it with its first entry highlighted, so that Enter chose that entry and
//   Right went on to the next menu).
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

// True when the letter reaching the open menu `o` is shared: its next entry is now
// highlighted, a submenu's closed.
bool literaWspolnaWMenu(QObject* o, const QKeyEvent& k);

// The menu `menu` is being hidden: once it is gone, a menu bar it leaves in the keyboard
// mode gives the focus back to the control that had it.
void poZamknieciuMenu(QMenu& menu);

// The cancel button of the dialog, if it is shown and enabled.
QWidget* przyciskAnuluj(QDialog& okno);

} // namespace klient::formy
