#pragma once
// "Podsumowanie prowizji": the commissions of the transfers prepared in a period, one line
// per operator, which the operator may edit and print.
#include <QDialog>

class QDateEdit;
class QPlainTextEdit;

namespace klient::zlecenia {

class frmPodsumowanieProwizji : public QDialog {
public:
    explicit frmPodsumowanieProwizji(QWidget* rodzic = nullptr);

    void PodsumujProwizje();
    void OKButton_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool policzone_ = false;
    QDateEdit* DTPicker1_;
    QDateEdit* DTPicker2_;
    QPlainTextEdit* Text1_;
};

} // namespace klient::zlecenia
