/*
 * Changes the current operator's own password, either by choice or forced, the two told apart by
 * G().TekstDialogu at the moment the dialog is constructed. In the first case one successful check
 * of the old password is needed before cmdOK_Click goes on to the change; in the forced case that
 * box is disabled and skipped. Success is reported through the same text, so it has to be set
 * before the constructor runs and read after the dialog ends.
 */
#include "authorization/formy/frmZmianaHaslaOperatora.h"

#include "authorization/Operatorzy.h"
#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "common/formy/PoleNastepne.h"
#include "common/formy/Modalne.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmZmianaHaslaOperatora::frmZmianaHaslaOperatora(db::Polaczenie& p, QWidget* rodzic)
    : QDialog(rodzic), p_(p), numer_(G().NumerOperatora) {
    setObjectName(QStringLiteral("frmZmianaHaslaOperatora"));
    setWindowTitle(QStringLiteral("Zmiana hasła operatora"));
    txtHaslo_ = poleTekstu(this, "txtHaslo", 15, true);
    txtNowe_ = poleTekstu(this, "txtNowe", 15, true);
    txtNowe2_ = poleTekstu(this, "txtNowe2", 15, true);
    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Stare hasło:"), txtHaslo_);
    pola->addRow(QStringLiteral("Nowe hasło:"), txtNowe_);
    pola->addRow(QStringLiteral("Potwiedź nowe hasło:"), txtNowe2_);
    auto* ok = przycisk(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "cmdAnuluj", QStringLiteral("&Anuluj"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(pola);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmZmianaHaslaOperatora::cmdOK_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    txtHaslo_->installEventFilter(this);
    // Enter in the old password checks it before it moves on (leaving it otherwise checks it).
    formy::sprawdzPrzyEnter(txtHaslo_, [this] { return txtHaslo_Validate(); });

    KursorNormalny();
    // The disabled box is from here on the only mark of the forced change: txtHaslo_Validate() and
    // cmdOK_Click() test it, not the text.
    if (G().TekstDialogu == QStringLiteral("Zmień hasło")) txtHaslo_->setEnabled(false);
    // When the operator has no row the flag stays false, and the functions that open the dialog do
    // not show it.
    znaleziony_ = p_.wartosc(QStringLiteral("SELECT COUNT(*) FROM Hasla WHERE Numer = ?"), {numer_}).toLongLong() > 0;
    if (!znaleziony_) MsgBox(QStringLiteral("Błąd"));
    (txtHaslo_->isEnabled() ? txtHaslo_ : txtNowe_)->setFocus();
}

bool frmZmianaHaslaOperatora::eventFilter(QObject* o, QEvent* e) {
    // Leaving the box by the keyboard or the mouse validates it, except towards Anuluj.
    if (o == txtHaslo_ && e->type() == QEvent::FocusOut) {
        const auto powod = static_cast<QFocusEvent*>(e)->reason();
        // Other reasons, such as another window becoming active, do not count as moving on. The
        // message box of a failed check takes the focus in that way, and must not start a second
        // check.
        const bool zeSwojegoOkna = powod == Qt::TabFocusReason || powod == Qt::BacktabFocusReason || powod == Qt::MouseFocusReason;
        // Qt sets the new focus widget before it sends FocusOut, so this is already the
        // destination; it is null when no widget of the application has the focus.
        const QWidget* dokad = QApplication::focusWidget();
        if (zeSwojegoOkna && !(dokad && dokad->objectName() == QLatin1String("cmdAnuluj")) && !txtHaslo_Validate()) {
            // The box takes the focus back, and the event is swallowed so that the box does not
            // handle a loss that was undone.
            txtHaslo_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Selects a wrong password for retyping but does not move the focus; the event filter and
// cmdOK_Click do that themselves.
bool frmZmianaHaslaOperatora::txtHaslo_Validate() {
    if (!txtHaslo_->isEnabled()) return true;
    if (HasloOperatoraZgodne(p_, numer_, txtHaslo_->text())) {
        potwierdzone_ = true;
        return true;
    }
    MsgBox(QStringLiteral("Złe hasło"), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
    txtHaslo_->selectAll();
    return false;
}

void frmZmianaHaslaOperatora::cmdOK_Click() {
    // Enter in the old password's box presses OK without leaving the box: the box is
    // checked here then, and a right password moves on to the new one, as Tab does.
    if (txtHaslo_->isEnabled() && !potwierdzone_) {
        if (txtHaslo_Validate()) txtNowe_->setFocus();
        else txtHaslo_->setFocus();
        // Whatever the check said, this press ends here; the change itself needs another OK.
        return;
    }
    // Stays false both when the change is refused and when it throws, so either way the user
    // returns to the new password.
    bool zmienione = false;
    zObsluga(windowTitle() + QStringLiteral(" cmdOK_Click"),
             [&] { zmienione = ZmienWlasneHaslo(p_, numer_, txtNowe_->text(), txtNowe2_->text()); });
    if (!zmienione) {
        txtNowe_->selectAll();
        txtNowe_->setFocus();
        return;
    }
    // Written only after success: after a cancel the text is still what it was when the dialog
    // opened.
    G().TekstDialogu = QStringLiteral("Zmienione");
    accept();
}

void ZmianaHaslaOperatora(QWidget* rodzic) {
    // A leftover "Zmień hasło" would make the constructor skip the old password.
    G().TekstDialogu.clear();
    zObsluga(QStringLiteral("Zmiana hasła operatora"), [&] {
        frmZmianaHaslaOperatora okno(db::Env().dbBaza(), rodzic);
        if (okno.operatorZnaleziony()) formy::PokazModalnie(okno);
    });
}

// Leaves TekstDialogu alone: emptying it here would turn the forced change into one that asks for
// the old password.
void WymuszonaZmianaHasla(QWidget* rodzic) {
    zObsluga(QStringLiteral("Zmiana hasła operatora"), [&] {
        frmZmianaHaslaOperatora okno(db::Env().dbBaza(), rodzic);
        if (okno.operatorZnaleziony()) formy::PokazModalnie(okno);
    });
}

} // namespace klient::autoryzacja
