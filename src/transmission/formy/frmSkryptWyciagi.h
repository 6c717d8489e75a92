#pragma once
// "Zakres dat za jakie przysłać historię rachunku": the statement ranges of the accounts
// over the shared result set rsdatDatyWyciagow (open when the window loads, closed when
// it closes), with the JPK request of the current account, the default ranges, one range
// for all and the removal of every range. Escape and "&OK" close.
#include <QDialog>

class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::transmisja {

class frmSkryptWyciagi : public QDialog {
    Q_OBJECT
public:
    explicit frmSkryptWyciagi(QWidget* rodzic = nullptr);
    ~frmSkryptWyciagi() override;
protected:
    void done(int r) override;
private:
    void cmdJPK_Click();
    void cmdDomyslne_Click();
    void cmdUstaw_Click();
    void cmdUsunDaty_Click();
    void odswiez(bool pierwszy);
    db::Recordset& rachunki() const;
    db::RecordsetModel* model_;
    QTableView* DataGrid1_;
};

// The main window's "&Wyciągi": the question, the defaults and this window.
bool ZadanieWyciagowZOknem(QWidget* rodzic);

} // namespace klient::transmisja
