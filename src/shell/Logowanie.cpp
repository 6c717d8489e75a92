/*
 * Asks for an operator's name and password and checks them against the operator set. The OK button
 * leads through zObsluga to sprawdz, which leaves the dialog open for another try or calls
 * zakoncz. The outcome travels in G().NumerOperatora: zakoncz accepts when it is 0 or more, so it
 * must be negative when the dialog opens. Names and passwords that fail share one counter, proba_,
 * and the third failure ends the dialog.
 */
#include "shell/Logowanie.h"

#include "common/Dziennik.h"
#include "common/Hasla.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace klient::shell {

namespace {
// Empty until ustawZmianeHasla is called. Without a hook, an operator whose password has expired
// is refused.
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
    txtUserName_->setText(host().nazwaUzytkownika());
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    // A longer password cannot be typed here, so whatever sets passwords has to keep to 15
    // characters too.
    txtPassword_->setMaxLength(15);
    txtPassword_->setToolTip(QStringLiteral("W starszych wersjach hasło było 6 znakowe"));
    txtUserName_->installEventFilter(this);
    txtPassword_->installEventFilter(this);

    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and one of them would then
    // answer Enter pressed elsewhere in the dialog.
    cmdOK_->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Użytkownik:"), this), 0, 0);
    g->addWidget(txtUserName_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasło:"), this), 1, 0);
    g->addWidget(txtPassword_, 1, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOK_);
    przyciski->addWidget(cmdCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(przyciski);
    // The dialog keeps the size its layout asks for and cannot be resized; the minimum width of
    // the name field is what widens it.
    l->setSizeConstraint(QLayout::SetFixedSize);
    txtUserName_->setMinimumWidth(220);
    proba_ = 1;
}

void frmLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A show event comes each time the window appears; the flag keeps the trimming and the choice
    // of focus to the first.
    if (aktywowany_) return;
    aktywowany_ = true;
    txtUserName_->setText(txtUserName_->text().trimmed());
    if (!txtUserName_->text().isEmpty() && G().DomyslnieHaslo) {
        txtPassword_->setFocus();
    } else {
        txtUserName_->selectAll();
        txtUserName_->setFocus();
    }
}

bool frmLogin::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == txtUserName_) {
                txtPassword_->setFocus();
                // Returning true consumes the key, so Enter moves from name to password to OK and
                // never reaches the dialog.
                return true;
            }
            if (o == txtPassword_) {
                cmdOK_->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Qt calls reject for Escape and for the window's close button, so both take the path of the
// Cancel button. That path must name QDialog::reject, as a plain reject() would call itself
// without end.
void frmLogin::reject() { cmdCancel_Click(); }

void frmLogin::cmdCancel_Click() { QDialog::reject(); }

void frmLogin::zakoncz() {
    db::EnvTQ& env = db::Env();
    if (env.rsdatOperatorzy().otwarty()) env.rsdatOperatorzy().Close();
    if (G().NumerOperatora >= 0) QDialog::accept();
    else QDialog::reject();
}

void frmLogin::cmdOK_Click() {
    // An exception must not leave a Qt slot, so zObsluga takes it here.
    zObsluga(QStringLiteral("frmLogin cmdOK_Click "), [this] { sprawdz(); });
}

void frmLogin::sprawdz() {
    db::EnvTQ& env = db::Env();
    db::Recordset& rs = env.rsdatOperatorzy();
    // The set stays open between attempts and is closed by zakoncz. Each attempt starts from the
    // first row, not from where the last search left the cursor.
    if (!rs.otwarty()) env.datOperatorzy();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    const QString nazwa = txtUserName_->text().trimmed();
    const bool jest = rs.RecordCount() > 0 && rs.Find(QStringLiteral("Operator = ?"), {nazwa});

    if (!jest) {
        if (proba_ < 3) {
            MsgBox(QStringLiteral("Brak użytkownika ") + txtUserName_->text() + QStringLiteral(", spróbuj jeszcze raz!"),
                   Przyciski::OK, Ikona::Brak, Login);
            Do_Dziennika(QStringLiteral("Logowanie ") + nazwa + QStringLiteral(" - błąd brak użytkownika"));
            txtUserName_->selectAll();
            txtUserName_->setFocus();
        }
        // proba_ starts at 1: the first two failures show a message and raise it to 2 and 3, the
        // third raises it to 4 and closes the dialog without one.
        if (++proba_ > 3) zakoncz();
        return;
    }

    if (!SprawdzHaslo(txtPassword_->text().trimmed(), rs.tekst(QStringLiteral("Haslo")))) {
        if (proba_ < 3) {
            Do_Dziennika(QStringLiteral("Logowanie ") + nazwa + QStringLiteral(" - błąd"));
            Beep();
            MsgBox(QStringLiteral("Złe hasło, spróbuj jeszcze raz!"), Przyciski::OK, Ikona::Brak, Login);
            txtPassword_->selectAll();
            txtPassword_->setFocus();
        }
        if (++proba_ > 3) zakoncz();
        return;
    }

    // Set before the password's age is checked, so a refusal below has to put -1 back, or zakoncz
    // would later accept.
    G().NumerOperatora = static_cast<qint16>(rs.liczba(QStringLiteral("Numer")));
    G().OpisOperatora = rs.tekst(QStringLiteral("Opis"));
    const QDate zmiana = rs.data(QStringLiteral("Data"));
    Do_Dziennika(QStringLiteral("Logowanie ") + nazwa + QStringLiteral(" - ok"));
    // A password changed on 1 March still passes on 31 March and has to be changed from 1 April. A
    // row without a valid date is not checked.
    if (G().KontrolaHasla && zmiana.isValid() && zmiana.addDays(30) < Dzis()) {
        Do_Dziennika(QStringLiteral("Wymagana zmiana hasła do logowania"));
        // TekstDialogu carries the request to the password window and its answer back. Whatever
        // differs from "Zmienione" counts as not changed; the login dialog then stays open and the
        // attempt is not counted.
        G().TekstDialogu = QStringLiteral("Zmień hasło");
        if (zmianaHasla()) zmianaHasla()(this);
        if (G().TekstDialogu != QLatin1String("Zmienione")) {
            G().NumerOperatora = -1;
            return;
        }
    }
    zakoncz();
}

} // namespace klient::shell
