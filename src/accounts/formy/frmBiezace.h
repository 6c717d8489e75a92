#pragma once
// "Operacje bieżące": the current operations of the current account of rsdatRachunki,
// with the balance including them, their summary, printout and record view. The
// narrowing of rsdatBiezace to the account ends with the window.
#include <QDialog>

#include <memory>

class QTableView;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::rachunki {

class frmBiezace : public QDialog {
    Q_OBJECT
public:
    explicit frmBiezace(QWidget* rodzic = nullptr);
    ~frmBiezace() override;
    void done(int r) override;

    void cmdSumuj_Click();
    void cmdEdit_Click();
    void przesun(int ruch);

private:
    db::Recordset& rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* siatka_;
};

} // namespace klient::rachunki
