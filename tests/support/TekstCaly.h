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
// The cells and headers of the grid that its columns cut, as "<header>: <text>". A cell of
// a column that gives way to the others (a name, a title: RecordsetModel::ustepuje) may be
// shown shortened; SkroconeBezPodpowiedzi checks those.
QStringList UcieteKomorki(const QTableView& siatka);
// The cells shown shortened whose tooltip is not their whole text, as "<header>: <text>"
// (each cell is scrolled to and asked for its tooltip as the mouse asks).
QStringList SkroconeBezPodpowiedzi(QTableView& siatka);
// The columns the grid shows in its viewport wholly, without scrolling, by header.
QStringList KolumnyWidoczne(const QTableView& siatka);
// The columns with a cell shown shortened (a column that gives way), by header.
QStringList KolumnySkrocone(const QTableView& siatka);

} // namespace klient::test
