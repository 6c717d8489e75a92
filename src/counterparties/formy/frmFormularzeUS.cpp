/*
 * Shows the rows of the datPITY set in a grid with five captioned columns, beside an OK button
 * that closes the window. The whole work is done in the constructor, which opens the set, lays the
 * model over it and builds the grid from the model.
 */
#include "counterparties/formy/frmFormularzeUS.h"

#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::kontrahenci {

frmFormularzeUS::frmFormularzeUS(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmFormularzeUS"));
    setWindowTitle(QStringLiteral("Lista formularzy Urzędów Skarbowych"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Done before the model is laid over the set. If opening fails, zObsluga handles the error and
    // the window is still built.
    zObsluga(windowTitle(), [] {
        if (!db::Env().rsdatPITY().otwarty()) db::Env().datPITY();
    });
    auto* u = new QHBoxLayout(this);
    auto* model = new db::RecordsetModel(db::Env().rsdatPITY(), this);
    model->ustawKolumny({{QStringLiteral("Data_od"), QStringLiteral("Ważny od")},
                         {QStringLiteral("Data_do"), QStringLiteral("Ważny do")},
                         {QStringLiteral("Symbol"), QStringLiteral("Symbol")},
                         {QStringLiteral("Rodzaj"), QStringLiteral("Rodz.")},
                         {QStringLiteral("OKR"), QStringLiteral("OKR")}});
    // The stretch of 1 gives the grid the spare width; the button's column keeps its own.
    u->addWidget(formy::UtworzSiatke(this, *model), 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(ok);
    prawa->addStretch();
    u->addLayout(prawa);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace klient::kontrahenci
