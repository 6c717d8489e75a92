/*
 * Declares a dialog whose handlers act on the current row of one open result set, which the grid
 * shows through a model, and which is read again after each change.
 */
#pragma once
// "Lista użytkowników programu": the operators with "&Dodaj", "&Edycja", "&Usuń" and "&OK".
#include <QDialog>

#include <memory>

class QTableView;

namespace klient {
namespace db { class Polaczenie; class Recordset; class RecordsetModel; }
}

namespace klient::autoryzacja {

class frmListaOperatorow : public QDialog {
    Q_OBJECT
public:
    explicit frmListaOperatorow(db::Polaczenie& p, QWidget* rodzic = nullptr);
    ~frmListaOperatorow() override;

    // The reference is valid only as long as the dialog lives.
    db::Recordset& operatorzy() { return *rs_; }
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void odswiez(int numer);

    db::Polaczenie& p_;
    // Declared before model_, which refers to it: members are destroyed in reverse order, so the
    // model goes first.
    std::unique_ptr<db::Recordset> rs_;
    std::unique_ptr<db::RecordsetModel> model_;
    QTableView* grdDataGrid_ = nullptr;
};

} // namespace klient::autoryzacja
