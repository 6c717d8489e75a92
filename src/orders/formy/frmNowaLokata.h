#pragma once
// " Nowa lokata": the order to open a term deposit, completing the new row of kind "L" that
// the transfer list appended to the result set it is given, from one of the bank's offers.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableView;

namespace klient::db {
class Recordset;
class RecordsetModel;
} // namespace klient::db

namespace klient::zlecenia {

class frmNowaLokata : public QDialog {
public:
    explicit frmNowaLokata(db::Recordset& przelewy, QWidget* rodzic = nullptr);
    ~frmNowaLokata() override;

    void cmdOK_Click();
    void cmdLink_Click();
    // Anuluj, Escape and the close box: the new row is given up.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    db::Recordset& przelewy_;
    db::Recordset& oferty_;
    db::RecordsetModel* model_;
    QTableView* grdDataGrid_;
    QLineEdit* Text1_;
    QComboBox* cboKlient_;
    QLineEdit* txtKwota_;
    QWidget* cmdOK_;
};

} // namespace klient::zlecenia
