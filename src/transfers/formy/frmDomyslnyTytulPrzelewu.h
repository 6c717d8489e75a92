#pragma once
// "Domyślny tytuł przelewu": four title lines taken from, and given back through, the
// remembered title TytulPrzelewu1-4. Saved lines come back without surrounding blanks;
// a cancel, Esc or a refused change gives four empty lines (the caller then stores
// nothing); closing the window otherwise gives the lines as received.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace klient::przelewy {

class frmDomyslnyTytulPrzelewu : public QDialog {
    Q_OBJECT
public:
    explicit frmDomyslnyTytulPrzelewu(QWidget* rodzic = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cmdModyfikuj_Click();
    void cmdAnuluj_Click();
    void OKButton_Click();
    void txt1_LostFocus();
    void zwroc(const QString (&linie)[4]);

    QLineEdit* txt_[4] = {};
    QPushButton* OKButton_ = nullptr;
    QPushButton* cmdModyfikuj_ = nullptr;
    QPushButton* cmdAnuluj_ = nullptr;
    QString otrzymane_[4];
    bool odblokowane_ = false;
    bool aktywowane_ = false;
    bool sprawdzanie_ = false;
};

} // namespace klient::przelewy
