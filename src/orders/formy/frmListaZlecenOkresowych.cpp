/*
 * Lists the periodic payment orders of rsdatZleceniaOkresowe, shows the current one in boxes below
 * the grid and passes it on for modification or cancellation. The window keeps no copy of the
 * orders: its functions fetch the shared result set and read its current row. The boxes are filled
 * from that row by pokazZlecenie, while OdswiezStatus obtains the status separately, on a row
 * change, on showing or activating the window and after either command.
 */
#include "orders/formy/frmListaZlecenOkresowych.h"

#include "common/base/MaskaRachunku.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "orders/ZleceniaStale.h"
#include "orders/formy/EdytorDyspozycji.h"
#include "orders/formy/frmZlecenieOkresowe.h"
#include "transfers/formy/OknaInnychCzesci.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {

const QString Tytul = QStringLiteral("Lista zleceń okresowych");

db::Recordset& zlecenia() { return db::Env().rsdatZleceniaOkresowe(); }

// A closed or empty set counts as no current order; Bof and Eof are asked only once the set is
// known to be open.
bool jestBiezace() {
    const db::Recordset& z = zlecenia();
    return z.otwarty() && !z.Bof() && !z.Eof();
}

} // namespace

frmListaZlecenOkresowych::frmListaZlecenOkresowych(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmListaZlecenOkresowych"));
    setWindowTitle(Tytul);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    model_ = new db::RecordsetModel(zlecenia(), this);
    model_->ustawKolumny({{QStringLiteral("DataStart"), QStringLiteral("Data")},
                          {QStringLiteral("Kwota"), QStringLiteral("Kwota")},
                          {QStringLiteral("Odbiorca1"), QStringLiteral("Odbiorca")},
                          {QStringLiteral("Tytul1"), QStringLiteral("Tytul")}});
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);

    auto* rTytul = new QGroupBox(QStringLiteral("Tytułem"), this);
    auto* rOdbiorca = new QGroupBox(QStringLiteral("Odbiorca"), this);
    auto* lt = new QVBoxLayout(rTytul);
    auto* lo = new QVBoxLayout(rOdbiorca);
    // The box names follow a fixed numbering: txtFields(0) to (3) for the title, (15) to (18) for
    // the recipient. pokazZlecenie pairs the same index with columns counted from one, so i = 2
    // shows Tytul3 and Odbiorca3.
    for (int i = 0; i < 4; ++i) {
        tytul_[static_cast<std::size_t>(i)] = PoleWylaczone(rTytul, QStringLiteral("txtFields(%1)").arg(i));
        odbiorca_[static_cast<std::size_t>(i)] = PoleWylaczone(rOdbiorca, QStringLiteral("txtFields(%1)").arg(15 + i));
        lt->addWidget(tytul_[static_cast<std::size_t>(i)]);
        lo->addWidget(odbiorca_[static_cast<std::size_t>(i)]);
    }
    auto* ramki = new QHBoxLayout;
    ramki->addWidget(rTytul, 1);
    ramki->addWidget(rOdbiorca, 1);

    auto* szczegoly = new QGroupBox(this);
    auto* ls = new QGridLayout(szczegoly);
    rachunekOdb_ = PoleWylaczone(szczegoly, QStringLiteral("txtFields(14)"));
    txtIdZlecenia_ = PoleWylaczone(szczegoly, QStringLiteral("txtIdZlecenia"));
    txtStatus_ = PoleWylaczone(szczegoly, QStringLiteral("txtStatus"));
    dataStart_ = PoleWylaczone(szczegoly, QStringLiteral("txtFields(8)"));
    dataStop_ = PoleWylaczone(szczegoly, QStringLiteral("txtFields(19)"));
    skok_ = PoleWylaczone(szczegoly, QStringLiteral("txtFields(11)"));
    ls->addWidget(new QLabel(QStringLiteral("Na rachunek:"), szczegoly), 0, 0);
    ls->addWidget(rachunekOdb_, 0, 1, 1, 3);
    ls->addWidget(new QLabel(QStringLiteral("Id zlecenia:"), szczegoly), 1, 0);
    ls->addWidget(txtIdZlecenia_, 1, 1);
    ls->addWidget(txtStatus_, 1, 2, 1, 2);
    ls->addWidget(new QLabel(QStringLiteral("Data najbliższej realizacji:"), szczegoly), 2, 0);
    ls->addWidget(dataStart_, 2, 1);
    ls->addWidget(new QLabel(QStringLiteral("Data ostatniej realizacji:"), szczegoly), 2, 2);
    ls->addWidget(dataStop_, 2, 3);
    ls->addWidget(new QLabel(QStringLiteral("Co ile miesięcy:"), szczegoly), 3, 0);
    ls->addWidget(skok_, 3, 1);

    auto* cmdUsun = formy::przycisk(this, QStringLiteral("cmdUsun"), QStringLiteral("Usuń zlecenie"));
    auto* cmdUpdate = formy::przycisk(this, QStringLiteral("cmdUpdate"), QStringLiteral("Wyślij modyfikacje zlecenia"));
    auto* OKButton = formy::przycisk(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdUsun);
    przyciski->addWidget(cmdUpdate);
    przyciski->addStretch();
    przyciski->addWidget(OKButton);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grdDataGrid_, 1);
    uklad->addLayout(ramki);
    uklad->addWidget(szczegoly);
    uklad->addLayout(przyciski);

    connect(cmdUsun, &QPushButton::clicked, this, [this] { cmdUsun_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Boxes and status both follow the row the model reports as current. The direct pokazZlecenie
    // call below fills the boxes for the row that is current at opening, without waiting for this
    // signal; the status waits for showEvent.
    connect(model_, &db::RecordsetModel::biezacyWierszZmieniony, this, [this] {
        pokazZlecenie();
        OdswiezStatus();
    });
    pokazZlecenie();
    resize(620, 445);
}

// Takes the account from the current row of rsdatRachunki, not from the order, and gives an empty
// string if that set is closed or has no current row. Both commands pass the result on as it is.
QString frmListaZlecenOkresowych::rachunekKarty() const {
    const db::Recordset& r = db::Env().rsdatRachunki();
    return r.otwarty() && !r.Bof() && !r.Eof() ? r.tekst(QStringLiteral("Rachunek")) : QString();
}

// Without a current order the boxes filled here are blanked, so none of them keeps an earlier
// order's data. txtStatus_ is not among them, as its text comes from StatusZlecenia and not from a
// column.
void frmListaZlecenOkresowych::pokazZlecenie() {
    const bool jest = jestBiezace();
    const db::Recordset& z = zlecenia();
    auto t = [&](const QString& k) { return jest ? z.tekst(k) : QString(); };
    for (int i = 0; i < 4; ++i) {
        tytul_[static_cast<std::size_t>(i)]->setText(t(QStringLiteral("Tytul%1").arg(i + 1)));
        odbiorca_[static_cast<std::size_t>(i)]->setText(t(QStringLiteral("Odbiorca%1").arg(i + 1)));
    }
    rachunekOdb_->setText(jest ? MaskaRachunku(z.tekst(QStringLiteral("RachunekOdb"))) : QString());
    txtIdZlecenia_->setText(t(QStringLiteral("NrZlec")));
    dataStart_->setText(jest ? z.data(QStringLiteral("DataStart")).toString(QStringLiteral("yyyy-MM-dd")) : QString());
    dataStop_->setText(jest ? z.data(QStringLiteral("DataStop")).toString(QStringLiteral("yyyy-MM-dd")) : QString());
    skok_->setText(t(QStringLiteral("Skok")));
}

void frmListaZlecenOkresowych::OdswiezStatus() {
    if (!jestBiezace()) return;
    // The error label names the grid's row change whichever caller started it: the row signal,
    // showEvent, activation or one of the commands.
    zObsluga(Tytul + QStringLiteral(" grdDataGrid_RowColChange "),
             [this] { txtStatus_->setText(StatusZlecenia(db::Env().dbBaza(), zlecenia())); });
}

void frmListaZlecenOkresowych::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    OdswiezStatus();
}

// Coming back to the window (after a modal window opened from it) refreshes the status.
bool frmListaZlecenOkresowych::event(QEvent* e) {
    // The event is only observed here and still goes on to QDialog::event for its normal handling.
    if (e->type() == QEvent::WindowActivate) OdswiezStatus();
    return QDialog::event(e);
}

void frmListaZlecenOkresowych::cmdUpdate_Click() {
    zObsluga(Tytul + QStringLiteral(" cmdUpdate_Click "), [this] {
        // The editor is handed over as a callback, so ModyfikujZlecenie determines whether it
        // opens and on which result set. The window works on the rs it receives, which need not be
        // zlecenia() itself.
        ModyfikujZlecenie(db::Env().dbBaza(), zlecenia(), rachunekKarty(), [this](db::Recordset& rs) {
            frmZlecenieOkresowe okno(rs, przelewy::WyboryEdytoraProgramu(this), this);
            formy::PokazModalnie(okno);
        });
    });
    OdswiezStatus();
}

void frmListaZlecenOkresowych::cmdUsun_Click() {
    zObsluga(Tytul + QStringLiteral(" cmdUsun_Click "),
             [this] { OdwolajZlecenie(db::Env().dbBaza(), zlecenia(), rachunekKarty()); });
    // Fetched again explicitly, because cancelling need not move the grid to another row and the
    // row signal cannot be counted on to do it.
    OdswiezStatus();
}

void PokazZleceniaOkresowe(QWidget* rodzic) {
    frmListaZlecenOkresowych okno(rodzic);
    formy::PokazModalnie(okno);
}

} // namespace klient::zlecenia
