#pragma once
// "Lista zleceń okresowych": the standing orders the bank keeps for one account (the open
// rsdatZleceniaOkresowe of the account card), with the state of the disposition waiting
// for each, and the commands that prepare a change or a cancellation of the chosen order.
#include <QDialog>

#include <array>

class QLineEdit;
class QTableView;

namespace klient::db { class RecordsetModel; }

namespace klient::zlecenia {

class frmListaZlecenOkresowych : public QDialog {
public:
    explicit frmListaZlecenOkresowych(QWidget* rodzic = nullptr);

    void cmdUpdate_Click();
    void cmdUsun_Click();
    // The status line of the current order, read again from the database.
    void OdswiezStatus();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void pokazZlecenie();
    QString rachunekKarty() const;

    db::RecordsetModel* model_;
    QTableView* grdDataGrid_;
    std::array<QLineEdit*, 4> tytul_{};
    std::array<QLineEdit*, 4> odbiorca_{};
    QLineEdit* rachunekOdb_;
    QLineEdit* txtIdZlecenia_;
    QLineEdit* txtStatus_;
    QLineEdit* dataStart_;
    QLineEdit* dataStop_;
    QLineEdit* skok_;
};

// Shows the list for the open standing-order set, owned by `rodzic`.
void PokazZleceniaOkresowe(QWidget* rodzic);

} // namespace klient::zlecenia
