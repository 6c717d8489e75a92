/*
 * Prompts for the key PIN and uses G().PinKlucza both as input and as output. The constructor
 * moves its value into the box and empties it, accept() fills it again, and PodajPinKlucza takes a
 * non-empty value as the sign that a PIN was given.
 */
#include "authorization/formy/frmPinRSA.h"

#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Modalne.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmPinRSA::frmPinRSA(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmPinRSA"));
    setWindowTitle(QStringLiteral("Podaj PIN"));
    auto* ramka = new QGroupBox(QStringLiteral("PIN do dyskietki z kluczem RSA"), this);
    txtPIN_ = poleTekstu(ramka, "txtPIN", 8, true);
    (new QVBoxLayout(ramka))->addWidget(txtPIN_);
    auto* ok = przycisk(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "CancelButton", QStringLiteral("&Anuluj"));
    anuluj->setAutoDefault(false);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmPinRSA::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    KursorNormalny();
    txtPIN_->setText(G().PinKlucza);
    // Has to follow the copy into the box. Left filled, it would make PodajPinKlucza return true
    // after a cancel.
    G().PinKlucza.clear();
    txtPIN_->setFocus();
}

// An empty box stores nothing and keeps the dialog open, so an accepted dialog has a non-empty
// PinKlucza.
void frmPinRSA::accept() {
    if (txtPIN_->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Puste pole z PIN'em do klucza RSA"), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
        txtPIN_->setFocus();
        return;
    }
    // Letter case typed by the user is lost here: "ab12" is stored as "AB12".
    G().PinKlucza = txtPIN_->text().toUpper();
    QDialog::accept();
}

bool PodajPinKlucza(QWidget* rodzic) {
    frmPinRSA okno(rodzic);
    formy::PokazModalnie(okno);
    return !G().PinKlucza.isEmpty();
}

} // namespace klient::autoryzacja
