#pragma once
// The grid of the list windows of this folder over a result set's model: read-only rows,
// one selected row that follows the set's cursor and moves it when the operator picks one.
#include <QString>

class QTableView;
class QWidget;

namespace klient::db { class RecordsetModel; }

namespace klient::przelewy {

QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model, const QString& nazwa);
// Brings the model up to date and selects the set's current row.
void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model);

} // namespace klient::przelewy
