#pragma once
// "Zlecenie okresowe": the editor of a standing-order disposition (kind "O") on the current
// row of the transfer result set it is given: a new standing order, or a change of one the
// bank keeps (IdZlec set). It saves the row itself; Anuluj drops it (a new row from the
// transfer list is stored with placeholders for the list to delete).
#include "transfers/WyboryEdytora.h"

#include <QDialog>

#include <array>

class QComboBox;
class QKeyEvent;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace klient::db { class Recordset; }

namespace klient::zlecenia {

class frmZlecenieOkresowe : public QDialog {
public:
    frmZlecenieOkresowe(db::Recordset& przelewy, przelewy::WyboryEdytora wybory, QWidget* rodzic = nullptr);

    void cmdZapisz_Click();
    void cmdCancel_Click();
    void cmdKontrahenci_Click();
    void cmdRachunki_Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pokazWiersz();
    void zapiszPola();

    db::Recordset& rs_;
    przelewy::WyboryEdytora wybory_;
    bool aktywowany_ = false;
    std::array<QLineEdit*, 4> nadawca_{};
    std::array<QLineEdit*, 4> odbiorca_{};
    std::array<QLineEdit*, 4> tytul_{};
    QLineEdit* txtNrBankuNadawcy_;
    QLineEdit* txtNazwaBankuNadawcy_;
    QLineEdit* txtNumerBankuOdbiorcy_;
    QLineEdit* txtNazwaBankuOdbiorcy_;
    QComboBox* cboRachunek_WN_;
    QComboBox* cboRachunek_MA_;
    QLineEdit* txtKwota_;
    QLineEdit* txtWaluta_;
    QDateEdit* DTPicker1_;
    QDateEdit* DTPickerStart_;
    QDateEdit* DTPickerStop_;
    QLineEdit* txtSkok_;
    QLineEdit* txtAutoryzacja1_;
    QLineEdit* txtAutoryzacja2_;
    QLineEdit* Text1_;
    QLineEdit* Text2_;
    QLineEdit* txtStatus_;
    QPushButton* cmdZapisz_;
    QPushButton* cmdCancel_;
};

} // namespace klient::zlecenia
