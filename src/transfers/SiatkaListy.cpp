/*
 * Builds a table view that shares its current row with the model in both directions: a pick in the
 * view moves the model, and PokazBiezacyWiersz moves the view.
 */
#include "transfers/SiatkaListy.h"

#include "db/RecordsetModel.h"

#include <QTableView>

namespace klient::przelewy {

QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model, const QString& nazwa) {
    auto* s = new QTableView(rodzic);
    s->setObjectName(nazwa);
    s->setSelectionBehavior(QAbstractItemView::SelectRows);
    s->setSelectionMode(QAbstractItemView::SingleSelection);
    s->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s->setModel(&model);
    // Connected after setModel, which supplies the selection model. The row comparison stops a
    // selection made by PokazBiezacyWiersz from moving the cursor again.
    QObject::connect(s->selectionModel(), &QItemSelectionModel::currentRowChanged, &model, [&model](const QModelIndex& i) {
        if (i.isValid() && i.row() != model.biezacyWiersz()) model.ustawBiezacyWiersz(i.row());
    });
    return s;
}

void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model) {
    model.odswiez();
    if (model.biezacyWiersz() >= 0) siatka.setCurrentIndex(model.index(model.biezacyWiersz(), 0));
}

} // namespace klient::przelewy
