/*
 * Shows a transfer's positions in an editable grid and keeps its amount and title in step with
 * them. ModelPozycji displays one line more than there are records; a value accepted there becomes
 * a new record. A stored cell emits wierszZapisany, which leads to PrzeliczPozycje: edycja_
 * recomputes the transfer and pokaz reads the result back from its row. Deleting and OK use the
 * same recomputation. The dialog keeps a reference to edycja_, which must outlive it.
 */
#include "transfers/formy/frmSzczegolyPrzelewu.h"

#include "common/base/Formatowanie.h"
#include "common/formy/Siatka.h"
#include "db/Recordset.h"
#include "transfers/EdycjaPrzelewu.h"
#include "transfers/RegulyPol.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace klient::przelewy {

namespace {
const QString PoleKwoty = QStringLiteral("Kwota");
const QString PoleOpisu = QStringLiteral("Opis");
} // namespace

ModelPozycji::ModelPozycji(db::Recordset& pozycje, qint64 numerPrzelewu, QObject* rodzic)
    : db::RecordsetModel(pozycje, rodzic), numer_(numerPrzelewu) {
    ustawKolumny({{PoleKwoty, QStringLiteral("Kwota")}, {PoleOpisu, QStringLiteral("Opis")}});
}

int ModelPozycji::rowCount(const QModelIndex& rodzic) const {
    if (rodzic.isValid()) return 0;
    return db::RecordsetModel::rowCount() + 1;
}

// The editor gets the stored text, while the amount column is shown through KwotaNaEkranie; a text
// that cannot be read as an amount is shown as stored.
QVariant ModelPozycji::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= db::RecordsetModel::rowCount()) return {};
    if (rola == Qt::EditRole) return db::RecordsetModel::data(indeks, Qt::DisplayRole);
    if (rola == Qt::DisplayRole && indeks.column() == 0) {
        const auto k = CzytajKwote(db::RecordsetModel::data(indeks, Qt::DisplayRole).toString()).kwota;
        return k ? KwotaNaEkranie(*k) : db::RecordsetModel::data(indeks, rola);
    }
    return db::RecordsetModel::data(indeks, rola);
}

Qt::ItemFlags ModelPozycji::flags(const QModelIndex& indeks) const {
    return db::RecordsetModel::flags(indeks) | Qt::ItemIsEditable;
}

// Checks the value before touching the records, so refused input leaves no half-made position.
// Amounts are stored as jednostki(), an empty amount as null, and a description is cut to 35
// characters.
bool ModelPozycji::setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) {
    if (rola != Qt::EditRole || !indeks.isValid()) return false;
    db::Recordset& rs = recordset();
    const QString pole = indeks.column() == 0 ? PoleKwoty : PoleOpisu;
    QVariant v = wartosc;
    if (indeks.column() == 0) {
        const OdczytKwoty k = CzytajKwote(wartosc.toString());
        if (!k.kwota) {
            if (!k.tekst.isEmpty()) return false;
            v = QVariant();
        } else {
            v = QVariant::fromValue(k.kwota->jednostki());
        }
    } else {
        v = wartosc.toString().left(35);
    }
    const bool nowy = indeks.row() >= db::RecordsetModel::rowCount();
    if (nowy) {
        // Leaving the empty line without a value must not create a record.
        if (v.isNull() || v.toString().isEmpty()) return false;
        beginInsertRows(QModelIndex(), indeks.row() + 1, indeks.row() + 1);
        rs.AddNew();
        rs.setValue(QStringLiteral("Numer_Przelewu"), numer_);
        endInsertRows();
    } else {
        ustawBiezacyWiersz(indeks.row());
    }
    // The right record is current in either case: the one AddNew made or the one
    // ustawBiezacyWiersz chose.
    rs.setValue(pole, v);
    emit dataChanged(index(indeks.row(), 0), index(indeks.row(), 1));
    emit wierszZapisany();
    return true;
}

frmSzczegolyPrzelewu::frmSzczegolyPrzelewu(EdycjaPrzelewu& edycja, QWidget* rodzic) : QDialog(rodzic), edycja_(edycja) {
    setObjectName(QStringLiteral("frmSzczegolyPrzelewu"));
    setWindowTitle(QStringLiteral("Szczegóły przelewu"));
    db::Recordset& pozycje = edycja_.Pozycje();
    model_ = new ModelPozycji(pozycje, edycja_.przelewy().liczba(QStringLiteral("Numer_przelewu")), this);
    model_->odswiez();
    auto* uklad = new QGridLayout(this);
    DataGrid1_ = new QTableView(this);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->setModel(model_);
    DataGrid1_->horizontalHeader()->setStretchLastSection(true);
    DataGrid1_->setSelectionBehavior(QAbstractItemView::SelectItems);
    DataGrid1_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    formy::KlawiszeSiatki(*DataGrid1_);
    uklad->addWidget(DataGrid1_, 0, 0, 1, 3);
    uklad->addWidget(new QLabel(QStringLiteral("Kwota:"), this), 1, 0);
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setAlignment(Qt::AlignRight);
    Text1_->setEnabled(false);
    uklad->addWidget(Text1_, 1, 1);
    uklad->addWidget(new QLabel(QStringLiteral("Tytuł operacji:"), this), 2, 0);
    for (int i = 0; i < 4; ++i) {
        txtTytulem_[i] = new QLineEdit(this);
        txtTytulem_[i]->setObjectName(QStringLiteral("txtTytulem%1").arg(i + 1));
        txtTytulem_[i]->setMaxLength(35);
        txtTytulem_[i]->setEnabled(false);
        uklad->addWidget(txtTytulem_[i], 2 + i, 1, 1, 2);
    }
    auto* przyciski = new QHBoxLayout;
    auto* OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    auto* cmdUsun = new QPushButton(QStringLiteral("Usuń"), this);
    cmdUsun->setObjectName(QStringLiteral("cmdUsun"));
    auto* cmdDodaj = new QPushButton(QStringLiteral("&Dodaj"), this);
    cmdDodaj->setObjectName(QStringLiteral("cmdDodaj"));
    for (QPushButton* b : {OKButton, cmdUsun, cmdDodaj}) {
        b->setAutoDefault(true);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski, 6, 0, 1, 3);
    connect(OKButton, &QPushButton::clicked, this, &frmSzczegolyPrzelewu::OKButton_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmSzczegolyPrzelewu::cmdUsun_Click);
    // Dodaj starts a new position on the empty last line.
    connect(cmdDodaj, &QPushButton::clicked, this, [this] {
        const QModelIndex nowy = model_->index(model_->rowCount() - 1, 0);
        DataGrid1_->setFocus();
        DataGrid1_->setCurrentIndex(nowy);
        DataGrid1_->edit(nowy);
    });
    connect(model_, &ModelPozycji::wierszZapisany, this, &frmSzczegolyPrzelewu::PrzeliczPozycje);
    pokaz();
}

void frmSzczegolyPrzelewu::pokaz() {
    db::Recordset& rs = edycja_.przelewy();
    Text1_->setText(KwotaNaEkranie(rs.kwota(QStringLiteral("Kwota"))));
    for (int i = 0; i < 4; ++i) txtTytulem_[i]->setText(rs.tekst(QStringLiteral("Tytul_%1").arg(i + 1)));
}

// Recomputes first and then redraws, since pokaz reads the amount and title from the transfer's
// row.
void frmSzczegolyPrzelewu::PrzeliczPozycje() {
    edycja_.PrzeliczPozycje();
    pokaz();
}

void frmSzczegolyPrzelewu::cmdUsun_Click() {
    db::Recordset& rs = model_->recordset();
    const int wiersz = DataGrid1_->currentIndex().row();
    // Excludes both no selection (-1) and the empty last line, which has no record behind it.
    if (wiersz >= 0 && wiersz < rs.RecordCount()) {
        model_->ustawBiezacyWiersz(wiersz);
        rs.Delete();
        rs.MoveNext();
        // Deleting the last of three records leads past the end, so the second becomes current;
        // with no record left there is nothing to move to.
        if (rs.Eof() && !rs.Bof() && rs.RecordCount() > 0) rs.MoveLast();
        model_->odswiez();
    }
    PrzeliczPozycje();
}

void frmSzczegolyPrzelewu::OKButton_Click() {
    PrzeliczPozycje();
    accept();
}

} // namespace klient::przelewy
