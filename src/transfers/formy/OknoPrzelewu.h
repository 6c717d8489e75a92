#pragma once
// The window of the domestic and the split-payment transfer editors: the sender and
// recipient sides, the amount and date, the title lines (domestic) or the split-payment
// fields, the signers, the priority and the button bar. Everything it does is done by
// EdycjaPrzelewu; the window shows its fields and hands it the events.
#include "transfers/EdycjaPrzelewu.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace klient::przelewy {

class OknoPrzelewu : public QDialog {
    Q_OBJECT
public:
    OknoPrzelewu(RodzajEdytora rodzaj, db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic);
    ~OknoPrzelewu() override;

    EdycjaPrzelewu& edycja() { return *edycja_; }
    // Takes over journal lines of an editor that handed the row to this one.
    void przejmijDziennik(const QStringList& linie) { edycja_->przejmijDziennik(linie); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void zbuduj();
    void wczytaj();                  // the form's load
    void aktywuj();                  // the first activation
    void PokazPrzelew();
    void UstawPrzyciski();
    void PokazSorbnet();
    void zbierz();                   // boxes -> fields
    void pokaz();                    // fields -> boxes
    void ustawFokus();
    void przejdz(void (db::Recordset::*ruch)());
    bool klawiszNawigacji(const QKeyEvent* e);   // true: the key moved the row

    void cmdZapisz_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdUpdate_Click();
    void cmdKontrahenci_Click();
    void cmdRachunki_Click();
    void cmdPozycje_Click();

    RodzajEdytora rodzaj_;
    std::unique_ptr<EdycjaPrzelewu> edycja_;
    bool aktywowany_ = false;
    bool zamkniety_ = false;
    bool brakRachunkow_ = false;

    std::array<QLineEdit*, 4> txtNadawca_{}, txtOdbiorca_{}, txtTytulem_{};
    QLineEdit *txtNrBankuNadawcy_ = nullptr, *txtNazwaBankuNadawcy_ = nullptr, *txtNumerBankuOdbiorcy_ = nullptr,
              *txtNazwaBankuOdbiorcy_ = nullptr, *txtKwota_ = nullptr, *txtWaluta_ = nullptr, *txtPriorytet_ = nullptr,
              *txtSorbnet_ = nullptr, *txtVAT_ = nullptr, *txtNIP_ = nullptr, *txtNrFaktury_ = nullptr, *txtTXT_ = nullptr,
              *txtKtoWprowadzil_ = nullptr, *txtProwizja_ = nullptr;
    std::array<QLineEdit*, 2> txtAutoryzacja_{}, txtKiedy_{};
    std::array<QLineEdit*, 4> txtFields_{};   // 23, 5, 8, 1
    QComboBox *cboRachunek_WN_ = nullptr, *cboRachunek_MA_ = nullptr;
    QDateEdit* DTPicker1_ = nullptr;
    QPushButton *cmdRachunki_ = nullptr, *cmdKontrahenci_ = nullptr, *cmdPozycje_ = nullptr, *cmdFirst_ = nullptr,
                *cmdPrevious_ = nullptr, *cmdNext_ = nullptr, *cmdLast_ = nullptr, *cmdWzorce_ = nullptr,
                *cmdUpdate_ = nullptr, *cmdZapisz_ = nullptr, *cmdDrukuj_ = nullptr, *cmdCancel_ = nullptr,
                *cmdClose_ = nullptr;
};

// The domestic transfer editor (also social-insurance and own-account transfers; shows
// every other kind read-only).
class frmPrzelew : public OknoPrzelewu {
    Q_OBJECT
public:
    frmPrzelew(db::Recordset& przelewy, const WyboryEdytora& wybory = {}, QWidget* rodzic = nullptr);
};

// The split-payment transfer editor.
class frmPrzelewSplitPayment : public OknoPrzelewu {
    Q_OBJECT
public:
    frmPrzelewSplitPayment(db::Recordset& przelewy, const WyboryEdytora& wybory = {}, QWidget* rodzic = nullptr);
};

} // namespace klient::przelewy
