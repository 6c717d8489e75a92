#pragma once
// Whether a window shows its texts whole: a text box shows its text without cutting its
// start or end, a grid's column is wide enough for its header and every value of the rows
// read (the grid scrolls to a column it cannot show, but never cuts one).
#include <QStringList>

class QLineEdit;
class QTableView;

namespace klient::test {

// True when the box is wide enough for its whole text.
bool TekstCaly(const QLineEdit& pole);
// The cells and headers of the grid that its columns cut, as "<header>: <text>".
QStringList UcieteKomorki(const QTableView& siatka);

} // namespace klient::test
