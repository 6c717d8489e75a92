#pragma once
// "Lista modemów": the modems of this terminal over the shared result set rsdatModemy.
// In edit mode (from the settings dialog) an operator with right 4 adds, changes and
// deletes modems; in choice mode (G().TrybWyboruModemu, before a modem session)
// "&Wybierz" — also Enter and Escape while browsing — copies the current modem into the
// session's modem settings and puts its preferred number first.
#include <QDialog>

#include "db/Recordset.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace klient::db { class RecordsetModel; }

namespace klient::transmisja {

class frmModemy : public QDialog {
    Q_OBJECT
public:
    explicit frmModemy(QWidget* rodzic = nullptr);
    ~frmModemy() override;
    bool edycja() const { return DodawanieModemu_ || EdycjaModemu_; }
public slots:
    void reject() override;
private:
    void PokazModem();
    void cmdDodaj_Click();
    void cmdModyfikuj_Click();
    void cmdUsun_Click();
    void cmdZapisz_Click();
    void cmdAnuluj_Click();
    void cmdWybierz_Click();
    db::Recordset& modemy() const;
    void odswiez();

    db::RecordsetModel* model_;
    QTableView* DataGrid1_;
    QGroupBox* Frame1_;
    QComboBox *cboPort_, *cboSpeed_, *cboTelefon_, *cboInicjacja_;
    QCheckBox* chkTone_;
    QLineEdit *txtHangup_, *txtNazwa_;
    QPushButton *cmdOK_, *cmdWybierz_, *cmdZapisz_, *cmdAnuluj_, *cmdDodaj_, *cmdModyfikuj_, *cmdUsun_;
    bool DodawanieModemu_ = false;
    bool EdycjaModemu_ = false;
    db::Zakladka ZakladkaModemu_;
};

// Before a modem session: one modem is taken without a window, several open the list
// as a chooser owned by `rodzic`.
void WybierzModemZOknem(QWidget* rodzic);
// From the settings dialog: the list in edit mode, owned by `rodzic`.
void PokazListeModemow(QWidget* rodzic);

} // namespace klient::transmisja
