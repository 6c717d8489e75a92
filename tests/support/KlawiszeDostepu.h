#pragma once
// Access keys shared inside one window or one menu. A window's menu bar titles are one
// group, the controls it shows (buttons, check boxes, labels with a buddy, tabs) another
// (a menu title and a button may share a letter: the menu opens); each menu of the menu
// bar, and each pop-up menu, is a group of its own. Each shared key is described as
// "<window or menu>|<letter>|<text>|<text>...", the texts in the order met.
#include <QStringList>

class QMenu;
class QWidget;

namespace klient::test {

// The letter after the single '&' of `tekst`, upper-cased; null when it has none.
QChar KlawiszDostepu(const QString& tekst);
// The shared keys of the window `okno` (its menu bar's menus included).
QStringList WspolneKlawiszeOkna(const QWidget& okno);
// The shared keys of one menu.
QStringList WspolneKlawiszeMenu(const QMenu& menu);
// The keys the program's windows share as their designs give them: the texts of each
// group that share one letter on purpose.
const QStringList& WspolneKlawiszeDozwolone();

} // namespace klient::test
