#pragma once
// The one Enter walk of every window: Enter in a field moves the focus on to the next field
// that Tab would reach, along the window's tab order, past what cannot take the focus from
// the keyboard (disabled, hidden, without Tab focus) and past the push buttons; a group of
// radio buttons is one stop (its checked button, else its first). In the last field, with
// only buttons after it, Enter goes on to the window, which presses its default button.
// A box whose text keeps its lines and a list take Enter as their own. A box that is checked
// before the next one (an old password, an old key) says so with `sprawdzPrzyEnter`.
// ZachowanieOkien applies the walk to every window; no form writes its own.
#include <QList>

#include <functional>

class QWidget;

namespace klient::formy {

// The controls that Tab goes through after `od`, in order, up to the end of its window's
// tab order; with `zawijaj`, on from the order's start back up to `od`.
QList<QWidget*> dalszePola(QWidget* od, bool zawijaj = false);

// True for a control that the walk passes over: a push or tool button.
bool jestPrzyciskiem(const QWidget* w);

// The field after `od` that Enter moves to, or nullptr when only buttons follow it (`od`
// is the last field: Enter presses the default button).
QWidget* poleZaEnter(QWidget* od);

// Moves the focus to `n` as Tab does (the leaving checks of the field it leaves run as for
// Tab, and the focus shows), the text of a text box selected.
void dajFokusJakTab(QWidget* n);

// Enter in `pole` moves on only once `sprawdz` accepts the box; a refusal keeps the focus
// in it (the check shows its own message). In the last field the check runs before the
// default button is pressed.
void sprawdzPrzyEnter(QWidget* pole, std::function<bool()> sprawdz);

// What the walk does with Enter whose focus is in `okno`: true when it moved the focus on
// or a check kept it; false when the window is to take the key (a last field, a button,
// a list).
bool enterWPolu(QWidget* okno);

} // namespace klient::formy
