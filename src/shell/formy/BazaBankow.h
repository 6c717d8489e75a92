#pragma once
// frmBazaBankow ("Baza banków"): browsing the bank directory, table Banki, and finding a
// bank by its sort code or by the beginning of its name. It only shows the directory.
#include <QDialog>

class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::shell {

class frmBazaBankow : public QDialog {
    Q_OBJECT
public:
    explicit frmBazaBankow(QWidget* rodzic = nullptr);
    ~frmBazaBankow() override;

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdSzukaj_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    bool klawisz(QKeyEvent* e);
    void pokazBiezacy();
    db::Recordset& rs() const;

    QTableView* grdDataGrid_ = nullptr;
    db::RecordsetModel* model_ = nullptr;
};

} // namespace klient::shell
