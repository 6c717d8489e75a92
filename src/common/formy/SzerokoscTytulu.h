#pragma once
// A window is at least as wide as its caption needs: the window manager draws the caption
// in a bold font beside the window's icon and its buttons, and shortens what does not fit
// ("Podaj …es dat"). A small dialog laid out round a few boxes, or a message of one line,
// is otherwise narrower than its own title.
class QWidget;

namespace klient::formy {

// The width the caption of `okno` needs: its title in bold, and room for the icon and
// three buttons of the title bar.
int szerokoscTytulu(const QWidget& okno);

// Widens `okno` (a dialog, a message box) to szerokoscTytulu where it is narrower (at most
// to its screen's width), by its
// layout's least width so that a window of a fixed size keeps it; ZachowanieOkien does it
// for every dialog as it is shown.
void zmiescTytul(QWidget& okno);

} // namespace klient::formy
