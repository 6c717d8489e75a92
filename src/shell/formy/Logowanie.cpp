/*
 * Runs the login dialog on top of the rule object logowanie_, which judges each attempt while the
 * dialog only reacts to the answer. The constructor proposes a user name, the first showing
 * decides which box gets the focus, and OK passes both texts to the rule. A wrong name or password
 * keeps the dialog open for another try; a finished login, or attempts used up, goes through
 * zakoncz. The ways out through Cancel, Esc and zakoncz call logowanie_.zamknij before the dialog
 * closes.
 */
#include "shell/formy/Logowanie.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace klient::shell {

namespace {
// The holder is a local static, built on first use, so ustawZmianeHasla can be called early in the
// start without depending on the order in which static objects are initialised.
ZmianaHasla& zmianaHasla() {
    static ZmianaHasla z;
    return z;
}
const QString Login = QStringLiteral("Login");
} // namespace

void ustawZmianeHasla(ZmianaHasla z) { zmianaHasla() = std::move(z); }

frmLogin::frmLogin(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(Login);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    KursorNormalny();

    txtUserName_ = new QLineEdit(this);
    txtUserName_->setObjectName(QStringLiteral("txtUserName"));
    txtUserName_->setMaxLength(255);
    // The name box must exist before this step, which fills it. If the lookup fails, the box stays
    // empty and nazwaZnana_ stays false, so the focus later goes to the name.
    zObsluga(QStringLiteral("frmLogin Form_Load "), [this] {
        const auto propozycja = logowanie_.proponowanaNazwa(host().nazwaUzytkownika());
        txtUserName_->setText(propozycja.nazwa);
        nazwaZnana_ = propozycja.znany;
    });
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setMaxLength(15);
    txtPassword_->setToolTip(QStringLiteral("W starszych wersjach hasło było 6 znakowe"));

    cmdOK_ = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto* cmdCancel = formy::przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));
    cmdOK_->setDefault(true);   // Enter in the password box logs in
    connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Użytkownik:"), this), 0, 0);
    g->addWidget(txtUserName_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasło:"), this), 1, 0);
    g->addWidget(txtPassword_, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(formy::rzadPrzyciskow({cmdOK_, cmdCancel}));
    l->setSizeConstraint(QLayout::SetFixedSize);
    txtUserName_->setMinimumWidth(220);
}

void frmLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt can send a show event more than once for the same dialog. Only the first one places the
    // focus, so a later one does not move it while the operator is typing.
    if (aktywowany_) return;
    aktywowany_ = true;
    // The password first only for an operator's name: any other is to be typed over.
    if (nazwaZnana_ && G().DomyslnieHaslo) {
        txtPassword_->setFocus();
    } else {
        txtUserName_->selectAll();
        txtUserName_->setFocus();
    }
}

// Qt calls reject for Esc and for the close button, so both take the Cancel path and close the
// rule too. cmdCancel_Click must name QDialog::reject explicitly, or the two would call each other
// without end.
void frmLogin::reject() { cmdCancel_Click(); }

void frmLogin::cmdCancel_Click() {
    logowanie_.zamknij();
    QDialog::reject();
}

void frmLogin::zakoncz() {
    logowanie_.zamknij();
    // The operator number decides, not the result of the last attempt: used-up attempts and a
    // successful login both arrive here. Number 0 counts as logged in, -1 does not.
    if (G().NumerOperatora >= 0) QDialog::accept();
    else QDialog::reject();
}

void frmLogin::cmdOK_Click() {
    zObsluga(QStringLiteral("frmLogin cmdOK_Click "), [this] { sprawdz(); });
}

void frmLogin::sprawdz() {
    using Wynik = autoryzacja::Logowanie::Wynik;
    switch (logowanie_.probuj(txtUserName_->text(), txtPassword_->text())) {
    case Wynik::BrakUzytkownika:
        MsgBox(QStringLiteral("Brak użytkownika ") + txtUserName_->text() + QStringLiteral(", spróbuj jeszcze raz!"),
               Przyciski::OK, Ikona::Brak, Login);
        txtUserName_->selectAll();
        txtUserName_->setFocus();
        return;
    case Wynik::ZleHaslo:
        Beep();
        MsgBox(QStringLiteral("Złe hasło, spróbuj jeszcze raz!"), Przyciski::OK, Ikona::Brak, Login);
        txtPassword_->selectAll();
        txtPassword_->setFocus();
        return;
    case Wynik::ZmianaHasla:
        // TekstDialogu carries the request in and the answer out. With no change dialog installed
        // the text stays as set here, which counts as a refusal: the login is turned down and this
        // dialog stays open.
        G().TekstDialogu = QStringLiteral("Zmień hasło");
        if (zmianaHasla()) zmianaHasla()(this);
        if (G().TekstDialogu != QLatin1String("Zmienione")) {
            logowanie_.odrzucBezZmiany();
            return;
        }
        break;
    case Wynik::Wyczerpane:
    case Wynik::Zalogowany:
        break;
    }
    zakoncz();
}

} // namespace klient::shell
