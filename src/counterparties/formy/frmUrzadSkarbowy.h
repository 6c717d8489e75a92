#pragma once
// "Płatnicy Urzędów Skarbowych": the payers of tax-office transfers over the result set
// of datUS, their editor with the choice of the office's controlled account, and the
// chooser of the tax-office transfer editor, which returns to the last chosen payer.
#include "counterparties/formy/ListaOkno.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace klient::kontrahenci {

class frmUrzadSkarbowy : public ListaOkno {
    Q_OBJECT
public:
    explicit frmUrzadSkarbowy(QWidget* rodzic = nullptr);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdNIP_Click();
    void cmdRachunek_Click();
    void cmdWybierz_Click();
    void UstawTryb(bool przegladanie);
    void RefreshK();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool klawisz(QKeyEvent* e) override;
    bool edycja() const override { return edycja_; }
    void anulujEdycje() override { cmdCancel_Click(); }
    void poZmianieWiersza() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // What leaving a box does while editing: the cleaning of a name or document number,
    // the sort code and the bank taken from a typed account.
    void poOpuszczeniu(QObject* pole);
    void pokazPola();
    QLineEdit* txt(const char* n) const;
    QPushButton* cmd(const char* n) const;

    bool edycja_ = false;
    bool aktywowany_ = false;
    qint64 zapamietany_ = -1;
    QComboBox* cboDokument_ = nullptr;
};

} // namespace klient::kontrahenci
