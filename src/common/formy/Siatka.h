#pragma once
// The grid of a list window over a shared result set: read-only rows, one selected
// row that follows the set's cursor and moves it when the operator picks a row. Its
// columns are wide enough for the header and the widest value (a 26-digit account in its
// mask, a 35-character name), and the widths the operator drags are remembered per
// window, grid and field ("Siatki/<window>/<grid>/<field>" in the user's settings).
#include <QTableView>

namespace klient::db { class RecordsetModel; }

namespace klient::formy {

// A grid named grdDataGrid over the model, its current row tied to the set's cursor.
QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model);
// Binds the grid to the model again (after it was unbound), with the same tie.
void PowiazSiatke(QTableView& siatka, db::RecordsetModel& model);
// Brings the model up to date and shows the set's current row in the grid.
void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model);

} // namespace klient::formy
