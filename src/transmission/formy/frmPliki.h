#pragma once
// The free files: in sending mode (TrybOkna 0) the list of files to send with "&Dodaj",
// "&Usuń" and "OK", which rebuilds the archive named by TekstDialogu; in view mode
// (TrybOkna 1 received, 2 sent) the files of an archived transmission (TekstDialogu the
// archive copy) with "&Zapisz", which extracts them into a chosen folder. Caption from
// TytulDialogu; the grid is over the shared result set rsdatPliki.
#include <QDialog>

class QPushButton;
class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::transmisja {

class frmPliki : public QDialog {
    Q_OBJECT
public:
    explicit frmPliki(QWidget* rodzic = nullptr);
    ~frmPliki() override;
    void RefreshEkran();
protected:
    void done(int r) override;
private:
    void zaladuj();
    void cmdDodaj_Click();
    void cmdUsun_Click();
    void cmdZapisz_Click();
    void cmdOK_Click();
    db::Recordset& pliki() const;
    bool TrybPodgladu_ = false;
    QString PlikArchiwum_;
    QString KatalogRoboczy_;
    db::RecordsetModel* model_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
};

// Shows the window modally, owned by `rodzic`, as the globals set it up.
void PokazPliki(QWidget* rodzic);

} // namespace klient::transmisja
