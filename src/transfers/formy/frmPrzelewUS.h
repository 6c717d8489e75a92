#pragma once
// "Przelew do Urzędu Skarbowego": the editor of a tax-office transfer, with its payer,
// the parts of its coded title and its amount. It always edits (new or modified row);
// everything it does is done by EdycjaPrzelewu.
#include "transfers/EdycjaPrzelewu.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace klient::przelewy {

class frmPrzelewUS : public QDialog {
    Q_OBJECT
public:
    frmPrzelewUS(db::Recordset& przelewy, const WyboryEdytora& wybory = {}, QWidget* rodzic = nullptr);
    ~frmPrzelewUS() override;

    EdycjaPrzelewu& edycja() { return *edycja_; }
    void przejmijDziennik(const QStringList& linie) { edycja_->przejmijDziennik(linie); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void zbuduj();
    void wczytaj();
    void zbierz();
    void pokaz();
    void tylkoSymbolZListy();
    void cmdWybor_Click();
    void cmdZapisz_Click();
    void cmdCancel_Click();
    void zamknij();

    std::unique_ptr<EdycjaPrzelewu> edycja_;
    bool aktywowany_ = false;
    bool zamkniety_ = false;
    bool listaFormularzy_ = false;    // the form list has rows: only its symbols may be chosen

    QLineEdit *txtNadawca1_ = nullptr, *txtNadawca2_ = nullptr, *txtNrBankuNadawcy_ = nullptr,
              *txtNazwaBankuNadawcy_ = nullptr, *Text1_ = nullptr, *Text2_ = nullptr, *Text3_ = nullptr,
              *txtNumerBankuOdbiorcy_ = nullptr, *txtNazwaBankuOdbiorcy_ = nullptr, *txtRachunek_Ma_ = nullptr,
              *txtKwota_ = nullptr, *txtWaluta_ = nullptr, *txtPriorytet_ = nullptr, *txtPESEL_ = nullptr,
              *txtRok_ = nullptr, *txtNumerOkresu_ = nullptr, *txtIdentyfikacjaPlatnosci_ = nullptr;
    std::array<QLineEdit*, 2> txtAutoryzacja_{};
    std::array<QLineEdit*, 3> txtFields_{};   // 23, 5, 8
    QComboBox *cboRachunek_WN_ = nullptr, *cboDokument_ = nullptr, *cboTypOkresu_ = nullptr, *cboPITY_ = nullptr;
    QDateEdit* DTPicker1_ = nullptr;
    QPushButton *cmdWybor_ = nullptr, *cmdZapisz_ = nullptr, *cmdCancel_ = nullptr;
};

} // namespace klient::przelewy
