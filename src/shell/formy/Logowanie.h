#pragma once
// The login dialog frmLogin over the login rule (authorization/Logowanie.h): it shows
// the rule's answers and asks for the forced password change. Its only output is
// NumerOperatora (with OpisOperatora); -1 means nobody logged in.
#include "authorization/Logowanie.h"
#include "db/EnvTQ.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace klient::shell {

// Shows the dialog that changes the logged-in operator's password, with TekstDialogu
// set to "Zmień hasło" (only the new password is asked). It sets TekstDialogu to
// "Zmienione" when the password was changed.
using ZmianaHasla = std::function<void(QWidget* rodzic)>;
void ustawZmianeHasla(ZmianaHasla z);

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* rodzic = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();
    int proba() const { return logowanie_.proba(); }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void sprawdz();
    void zakoncz();

    QLineEdit* txtUserName_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    autoryzacja::Logowanie logowanie_{db::Env()};
    bool aktywowany_ = false;
    bool nazwaZnana_ = false;   // the name proposed is an operator's
};

} // namespace klient::shell
