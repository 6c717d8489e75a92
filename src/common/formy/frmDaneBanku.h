#pragma once
// The dialog of the client's bank data: the bank's name in three lines and its sort
// code. It reads and returns them through NazwaBanku1..3 and NumerBanku, takes its
// caption from TytulDialogu and stores nothing itself.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace klient::formy {

class frmDaneBanku final : public QDialog {
    Q_OBJECT
public:
    explicit frmDaneBanku(QWidget* rodzic = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    void OKButton_Click();

    QLineEdit* txtNazwaBanku;
    QLineEdit* txtNazwaBanku2;
    QLineEdit* txtNazwaBanku3;
    QLineEdit* txtNumerBanku;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    bool aktywowany_ = false;
};

// Shows frmDaneBanku through the modal seam (the caller sets TytulDialogu first).
void PokazDaneBanku(QWidget* rodzic = nullptr);

} // namespace klient::formy
