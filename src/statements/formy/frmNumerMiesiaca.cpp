/*
 * Asks for a month and a year and hands them back through two int references that belong to the
 * caller. The constructor fills the boxes from them, accept() writes them after both checks pass,
 * and CancelButton_Click sets both to 0. Closing from the title bar goes through QDialog's own
 * reject() and leaves them untouched, so the caller tells the outcomes apart by the values.
 */
#include "statements/formy/frmNumerMiesiaca.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/formy/PoleNastepne.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Uklad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::wyciagi {

using namespace klient::formy;

// The references are kept for the life of the dialog, so the caller's variables must outlive it.
frmNumerMiesiaca::frmNumerMiesiaca(int& miesiac, int& rok, QWidget* rodzic)
    : QDialog(rodzic), miesiac_(miesiac), rok_(rok) {
    setObjectName(QStringLiteral("frmNumerMiesiaca"));
    setWindowTitle(QStringLiteral("Wybrany miesiąc"));
    txtNumer_ = pole(this, QStringLiteral("txtNumer"), 3, QString::number(miesiac));
    txtRok_ = pole(this, QStringLiteral("txtRok"), 4, QString::number(rok));
    auto* l = new QVBoxLayout(this);
    l->addLayout(wierszZEtykieta(QStringLiteral("Miesiąc"), txtNumer_));
    l->addLayout(wierszZEtykieta(QStringLiteral("Rok"), txtRok_));
    const OkAnuluj przyciski = wierszOkAnuluj(this);
    przyciski.ok->setObjectName(QStringLiteral("OKButton"));
    przyciski.anuluj->setObjectName(QStringLiteral("CancelButton"));
    // Only the button (and Escape) answers "no month"; the title bar's close keeps the month.
    przyciski.anuluj->disconnect(this);
    connect(przyciski.anuluj, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    l->addLayout(przyciski.wiersz);
    UstawOknoStale(*this);
    txtNumer_->setFocus();
    txtNumer_->selectAll();
    // Enter in the month checks it before it moves on to the year.
    sprawdzPrzyEnter(txtNumer_, [this] { return miesiacDobry(); });
}

// Used both by Enter in the month box and by accept(), so the two apply the same range. It shows
// the message itself; callers only have to stop on false.
bool frmNumerMiesiaca::miesiacDobry() {
    const int miesiac = static_cast<int>(Val(txtNumer_->text()));
    if (miesiac >= 1 && miesiac <= 12) return true;
    MsgBox(QStringLiteral("Nieprawidłowy numer miesiąca") + txtNumer_->text(), Przyciski::OK);
    return false;
}

// Nothing is written until year and month have both passed, so a refused answer leaves the
// caller's values whole. The cast drops a fraction: 3.7 is taken as month 3. In 2024 the years
// 2009 to 2024 pass.
void frmNumerMiesiaca::accept() {
    const int rok = static_cast<int>(Val(txtRok_->text()));
    const int miesiac = static_cast<int>(Val(txtNumer_->text()));
    const int biezacy = Dzis().year();
    if (rok > biezacy || rok < biezacy - 15) {
        MsgBox(QStringLiteral("Nieprawidłowy rok ") + txtRok_->text(), Przyciski::OK);
        return;
    }
    if (!miesiacDobry()) return;
    rok_ = rok;
    miesiac_ = miesiac;
    QDialog::accept();
}

// The zeros must be set before reject() ends the dialog, because they are what tells the caller
// that no month was chosen.
void frmNumerMiesiaca::CancelButton_Click() {
    rok_ = 0;
    miesiac_ = 0;
    reject();
}

// QDialog would answer Escape with a plain reject(), leaving the preset month in place as if it
// had been confirmed.
void frmNumerMiesiaca::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        CancelButton_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klient::wyciagi
