#pragma once
// Enter in the editors that walk from field to field: the focus moves on as Tab moves it,
// along the window's tab order, past the controls that cannot take it from the keyboard
// (disabled, hidden, without Tab focus), and a group of radio buttons is one stop (its
// checked button, else its first), so the walk never stands on a button that Tab skips.
#include <QList>

class QWidget;

namespace klient::formy {

// The controls that Tab and Enter go through after `od`, in order, up to the end of its
// window's tab order; with `zawijaj`, on from the order's start back up to `od`.
QList<QWidget*> dalszePola(QWidget* od, bool zawijaj = false);

// The control after `od` along its window's tab order that Enter moves to (from the last
// one, the first), or nullptr.
QWidget* nastepnePole(QWidget* od);

// Moves the focus from `od` to nastepnePole(od), with the Tab reason (the leaving checks
// of `od` run as for Tab), and shows it there as after Tab. False when there is none.
bool przejdzDalej(QWidget* od);

} // namespace klient::formy
