#pragma once
// "Dyspozycja autowypłaty": the editor of a cash payout order (kind "A", receiving account
// "AUTOWYPŁATA") on the current row of the transfer result set it is given. The payee's
// document, PESEL, validity date and free text travel in the coded title.
#include "transfers/WyboryEdytora.h"

#include <QDialog>

#include <array>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace klient::db { class Recordset; }

namespace klient::zlecenia {

class frmAutowyplata : public QDialog {
public:
    frmAutowyplata(db::Recordset& przelewy, przelewy::WyboryEdytora wybory, QWidget* rodzic = nullptr);

    void cmdZapisz_Click();
    void cmdCancel_Click();
    void cmdKontrahenci_Click();
    void cmdRachunki_Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool klawisz(QKeyEvent* e);
    void pokazNazwy();

    db::Recordset& rs_;
    przelewy::WyboryEdytora wybory_;
    bool aktywowany_ = false;
    std::array<QLineEdit*, 4> nadawca_{};
    std::array<QLineEdit*, 4> odbiorca_{};   // Text1 .. Text4
    QComboBox* cboRachunek_WN_;
    QLineEdit* txtPesel_;
    QComboBox* cboDokument_;
    QLineEdit* txtDokument_;
    QLineEdit* txtKwota_;
    QLineEdit* txtWaluta_;
    QDateEdit* DTPicker1_;
    QDateEdit* DTPicker2_;
    QLineEdit* txtTytul_;
    QLineEdit* txtTytul2_;
    QLineEdit* txtAutoryzacja1_;
    QLineEdit* txtAutoryzacja2_;
    QPushButton* cmdZapisz_;
    QPushButton* cmdCancel_;
};

} // namespace klient::zlecenia
