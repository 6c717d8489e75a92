#pragma once
// The grid of a list window over a shared result set: read-only rows, one selected
// row that follows the set's cursor and moves it when the operator picks a row. Its
// columns are wide enough for the header and the widest value (a 26-digit account in its
// mask, a 35-character name), and the widths the operator drags are remembered per
// window, grid and field ("Siatki/<window>/<grid>/<field>" in the user's settings). The
// last column takes the room left but is never made narrower than that (the grid scrolls
// instead), and the grid asks for the width of all its columns, as far as the screen
// allows, so that a window laid out round it opens showing every column whole.
//
// Every grid is worked from the keyboard as from the mouse: Tab and Shift+Tab leave it for
// the window's next or previous control (the arrows move within it), and what a double
// click on a cell does, Enter or Space on the current cell does too. Ctrl+0 on the grid (or
// "Przywróć szerokości kolumn" of its header's menu) forgets the widths the operator gave
// its columns and sizes them as a new grid.
#include <QTableView>

#include <functional>

namespace klient::db { class RecordsetModel; }

namespace klient::formy {

// A grid named grdDataGrid over the model, its current row tied to the set's cursor.
QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model);
// Binds the grid to the model again (after it was unbound), with the same tie.
void PowiazSiatke(QTableView& siatka, db::RecordsetModel& model);
// Brings the model up to date and shows the set's current row in the grid, in the column
// the current cell was in.
void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model);

// Tab and Shift+Tab leave the grid (or list, or tree) instead of moving from cell to cell.
// UtworzSiatke gives it to its grids; a view made otherwise is given it here.
void KlawiszeSiatki(QAbstractItemView& siatka);

// What the cell's action depends on: the row alone (the row is selected whole), or the
// column too (the current cell is selected alone, so that the operator sees which one).
enum class Zaznaczenie { Wiersz, Komorka };

// The action of a cell of a grid made by UtworzSiatke, given to a double click on the cell
// and to Enter or Space on the current cell (which the arrows choose); neither key then
// goes on to the window's default button. A window that handles its grid's keys itself
// sees them first.
void DzialanieSiatki(QTableView& siatka, std::function<void(const QModelIndex&)> dzialanie,
                     Zaznaczenie zaznaczenie = Zaznaczenie::Wiersz);
// The same for an action of the current row, whichever its cell.
void DzialanieSiatki(QTableView& siatka, std::function<void()> dzialanie);

} // namespace klient::formy
