#pragma once
// The grid of a list window over a shared result set: read-only rows, one selected
// row that follows the set's cursor and moves it when the operator picks a row.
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
