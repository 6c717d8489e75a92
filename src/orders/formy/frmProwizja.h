#pragma once
// The commission of a transfer being saved: a fixed amount or a percentage of the
// transfer's amount. The dialog remembers its mode and last values for the user.
#include "common/base/Kwota.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace klient::zlecenia {

class frmProwizja : public QDialog {
public:
    // `kwota`: the amount of the transfer.
    explicit frmProwizja(Kwota kwota, QWidget* rodzic = nullptr);

    // The commission handed back: set by OK, 0 otherwise.
    Kwota prowizja() const { return prowizja_; }

    void OKButton_Click();
    void ObliczProwizje();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool sprawdzProcent();

    Kwota kwotaOperacji_;
    Kwota prowizja_;
    bool aktywowany_ = false;
    bool zProcentu_ = false;   // the focus went from the percent box straight to OK
    QRadioButton* rbKwotowa_;
    QRadioButton* rbProcentowa_;
    QLineEdit* txtProcent_;
    QLineEdit* txtKwota_;
    QLineEdit* txtKwotaProwizji_;
    QWidget* OKButton_;
};

// Shows the dialog for a transfer of the given amount; the commission (0 when cancelled).
Kwota PokazProwizje(Kwota kwota, QWidget* rodzic);

} // namespace klient::zlecenia
