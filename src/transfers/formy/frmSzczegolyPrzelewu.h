#pragma once
// "Szczegóły przelewu": the itemised positions of a domestic transfer in a grid (amount
// and description, one a line, a new one typed on the empty last line); the transfer's
// amount and title are recomputed from them. The positions stay pending with the
// transfer: its save stores them, its cancel drops them.
#include "db/RecordsetModel.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTableView;

namespace klient::przelewy {

class EdycjaPrzelewu;

// The grid model of the positions: the shared result-set model with its cells editable
// and an empty last line on which a new position is typed.
class ModelPozycji : public db::RecordsetModel {
    Q_OBJECT
public:
    ModelPozycji(db::Recordset& pozycje, qint64 numerPrzelewu, QObject* rodzic = nullptr);
    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;
    bool setData(const QModelIndex& indeks, const QVariant& wartosc, int rola = Qt::EditRole) override;

signals:
    void wierszZapisany();

private:
    qint64 numer_;
};

class frmSzczegolyPrzelewu : public QDialog {
    Q_OBJECT
public:
    frmSzczegolyPrzelewu(EdycjaPrzelewu& edycja, QWidget* rodzic = nullptr);

    void PrzeliczPozycje();

private:
    void cmdUsun_Click();
    void OKButton_Click();
    void pokaz();

    EdycjaPrzelewu& edycja_;
    ModelPozycji* model_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    std::array<QLineEdit*, 4> txtTytulem_{};
};

} // namespace klient::przelewy
