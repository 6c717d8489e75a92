#pragma once
// "Wybrany miesiąc": a month and its year for a statement file of one month. Opens
// with the values given; OK checks them (the year within the last 15 years, the month
// 1 to 12) and keeps them; Anuluj (or Escape) makes both 0; closing it from its title
// bar keeps them, so the caller goes on with the month it preset.
#include <QDialog>

class QLineEdit;

namespace klient::wyciagi {

class frmNumerMiesiaca : public QDialog {
    Q_OBJECT
public:
    frmNumerMiesiaca(int& miesiac, int& rok, QWidget* rodzic = nullptr);
    void accept() override;
    void CancelButton_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool miesiacDobry();
    int& miesiac_;
    int& rok_;
    QLineEdit* txtNumer_;
    QLineEdit* txtRok_;
};

} // namespace klient::wyciagi
