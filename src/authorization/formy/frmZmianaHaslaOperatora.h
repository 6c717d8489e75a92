#pragma once
// "Zmiana hasła operatora": the logged-in operator changes the own password. From the menu
// the old password is asked and confirmed by leaving its box; in the forced change at login
// (G().TekstDialogu "Zmień hasło") it is not. Success sets TekstDialogu to "Zmienione".
#include <QDialog>

class QLineEdit;

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

class frmZmianaHaslaOperatora : public QDialog {
    Q_OBJECT
public:
    explicit frmZmianaHaslaOperatora(db::Polaczenie& p, QWidget* rodzic = nullptr);
    bool operatorZnaleziony() const { return znaleziony_; }
    // The validation of the old-password box, run when the focus leaves it.
    bool txtHaslo_Validate();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    db::Polaczenie& p_;
    int numer_;
    bool znaleziony_ = false;
    bool potwierdzone_ = false;
    QLineEdit* txtHaslo_ = nullptr;
    QLineEdit* txtNowe_ = nullptr;
    QLineEdit* txtNowe2_ = nullptr;
};

// The menu command "Zmiana hasła operatora" (TekstDialogu emptied first).
void ZmianaHaslaOperatora(QWidget* rodzic);
// The forced change at login: TekstDialogu is "Zmień hasło" and becomes "Zmienione" on success.
void WymuszonaZmianaHasla(QWidget* rodzic);

} // namespace klient::autoryzacja
