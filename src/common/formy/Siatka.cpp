#include "common/formy/Siatka.h"

#include "db/RecordsetModel.h"

#include <QHeaderView>

namespace klient::formy {

QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model) {
    auto* s = new QTableView(rodzic);
    s->setObjectName(QStringLiteral("grdDataGrid"));
    s->setSelectionBehavior(QAbstractItemView::SelectRows);
    s->setSelectionMode(QAbstractItemView::SingleSelection);
    s->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s->verticalHeader()->setDefaultSectionSize(s->fontMetrics().height() + 6);
    PowiazSiatke(*s, model);
    return s;
}

void PowiazSiatke(QTableView& siatka, db::RecordsetModel& model) {
    siatka.setModel(&model);
    QObject::connect(siatka.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [&model](const QModelIndex& i) {
                         if (i.isValid() && i.row() != model.biezacyWiersz()) model.ustawBiezacyWiersz(i.row());
                     });
}

void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model) {
    model.odswiez();
    const int w = model.biezacyWiersz();
    if (w < 0) return;
    const QModelIndex i = model.index(w, 0);
    siatka.setCurrentIndex(i);
    siatka.scrollTo(i);
}

} // namespace klient::formy
