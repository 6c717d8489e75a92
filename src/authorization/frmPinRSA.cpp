/*
 * Reads the key PIN in a masked box and exchanges it with the caller through G().PinKlucza,
 * building its widgets directly from Qt classes. The old value is taken out of the global on
 * opening and a new one is written only on acceptance, so PodajPinKlucza needs no dialog result.
 */
#include "authorization/frmPinRSA.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "shell/dialogi/Modalne.h"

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
    txtPIN_ = new QLineEdit(ramka);
    txtPIN_->setObjectName(QStringLiteral("txtPIN"));
    txtPIN_->setEchoMode(QLineEdit::Password);
    // Also limits the text set below: QLineEdit cuts a longer PinKlucza to its first eight
    // characters.
    txtPIN_->setMaxLength(8);
    (new QVBoxLayout(ramka))->addWidget(txtPIN_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("CancelButton"));
    // With autoDefault on, Enter would press this button while it has the focus; now it goes to
    // the default OK.
    anuluj->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ok);
    przyciski->addWidget(anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(przyciski);
    connect(ok, &QPushButton::clicked, this, &frmPinRSA::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    KursorNormalny();
    txtPIN_->setText(G().PinKlucza);
    G().PinKlucza.clear();
    txtPIN_->setFocus();
}

void frmPinRSA::accept() {
    if (txtPIN_->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Puste pole z PIN'em do klucza RSA"), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
        txtPIN_->setFocus();
        return;
    }
    G().PinKlucza = txtPIN_->text().toUpper();
    // The qualified name is needed: a plain accept() would call this override again without end.
    QDialog::accept();
}

bool PodajPinKlucza(QWidget* rodzic) {
    frmPinRSA okno(rodzic);
    PokazModalnie(okno);
    return !G().PinKlucza.isEmpty();
}

} // namespace klient::autoryzacja
