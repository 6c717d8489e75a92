/*
 * Asks for the commission on one transfer, either as an amount or as a percentage from which the
 * amount is computed. The first showing restores the mode and values saved by an earlier OK.
 * Whatever the mode, the commission box holds the result: the percentage only fills it, and OK
 * reads it back. The event filter and OK share zProcentu_, so that a percent left straight for OK
 * is checked once, by OK itself.
 */
#include "orders/formy/frmProwizja.h"

#include "common/base/Dialogs.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "orders/KwotaDyspozycji.h"
#include "orders/Prowizja.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace klient::zlecenia {

frmProwizja::frmProwizja(Kwota kwota, QWidget* rodzic) : QDialog(rodzic), kwotaOperacji_(kwota) {
    setObjectName(QStringLiteral("frmProwizja"));
    setWindowTitle(QStringLiteral("Prowizja"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* typ = new QGroupBox(QStringLiteral("Typ prowizji"), this);
    auto* lt = new QGridLayout(typ);
    rbKwotowa_ = new QRadioButton(QStringLiteral("&Kwotowa"), typ);
    rbKwotowa_->setObjectName(QStringLiteral("rbKwotowa"));
    rbProcentowa_ = new QRadioButton(QStringLiteral("&Procentowa"), typ);
    rbProcentowa_->setObjectName(QStringLiteral("rbProcentowa"));
    txtProcent_ = formy::pole(typ, QStringLiteral("txtProcent"), 5);
    txtProcent_->setEnabled(false);
    lt->addWidget(rbKwotowa_, 0, 0);
    lt->addWidget(rbProcentowa_, 1, 0);
    lt->addWidget(txtProcent_, 1, 1);
    lt->addWidget(new QLabel(QStringLiteral("%"), typ), 1, 2);

    auto* kwoty = new QGroupBox(this);
    auto* lk = new QGridLayout(kwoty);
    txtKwota_ = formy::pole(kwoty, QStringLiteral("txtKwota"));
    txtKwota_->setEnabled(false);
    txtKwotaProwizji_ = formy::pole(kwoty, QStringLiteral("txtKwotaProwizji"), 0, QStringLiteral("0"));
    lk->addWidget(new QLabel(QStringLiteral("Kwota operacji:"), kwoty), 0, 0);
    lk->addWidget(txtKwota_, 0, 1);
    lk->addWidget(new QLabel(QStringLiteral("Kwota prowizji:"), kwoty), 1, 0);
    lk->addWidget(txtKwotaProwizji_, 1, 1);

    auto* ok = formy::przycisk(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    auto* anuluj = formy::przycisk(this, QStringLiteral("CancelButton"), QStringLiteral("Anuluj"));
    OKButton_ = ok;
    ok->setDefault(true);
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(typ);
    lewa->addWidget(kwoty);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(ok);
    prawa->addWidget(anuluj);
    prawa->addStretch();
    auto* uklad = new QHBoxLayout(this);
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa);

    // clicked, unlike toggled, is not emitted by setChecked, so restoring the mode in showEvent
    // does not run these two handlers.
    connect(rbKwotowa_, &QRadioButton::clicked, this, [this] { txtProcent_->setEnabled(false); });
    connect(rbProcentowa_, &QRadioButton::clicked, this, [this] {
        txtProcent_->setEnabled(rbProcentowa_->isChecked());
        if (aktywowany_) ObliczProwizje();
    });
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    txtProcent_->installEventFilter(this);
}

void frmProwizja::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Values are restored once; a later showing keeps what the user has entered.
    if (aktywowany_) return;
    txtKwota_->setText(TekstLiczby(kwotaOperacji_));
    const WyborProwizji w = CzytajWyborProwizji();
    if (w.procentowa) {
        rbProcentowa_->setChecked(true);
        txtProcent_->setEnabled(true);
        txtProcent_->setText(w.procent);
        // In percentage mode the saved amount is not used: it may come from another transfer, so
        // it is computed again from this one's amount.
        ObliczProwizje();
    } else {
        rbKwotowa_->setChecked(true);
        txtProcent_->setEnabled(false);
        txtKwotaProwizji_->setText(w.kwota);
    }
    txtKwotaProwizji_->setFocus();
    aktywowany_ = true;
}

void frmProwizja::ObliczProwizje() {
    // An emptied box is filled with 0, so the percent shown is the one used.
    if (txtProcent_->text().isEmpty()) txtProcent_->setText(QStringLiteral("0"));
    // A stored percent that is not a number counts as none.
    const Kwota procent = ProcentZTekstu(txtProcent_->text()).value_or(Kwota());
    // The qualifier is needed, because inside the class the member of the same name hides the free
    // function.
    txtKwotaProwizji_->setText(TekstLiczby(zlecenia::ObliczProwizje(kwotaOperacji_, procent)));
}

// An empty message means the percent is accepted; only then is the commission computed again, so a
// refused percent leaves the previous result.
bool frmProwizja::sprawdzProcent() {
    const QString blad = SprawdzProcent(txtProcent_->text());
    if (!blad.isEmpty()) {
        MsgBox(blad);
        return false;
    }
    ObliczProwizje();
    return true;
}

void frmProwizja::OKButton_Click() {
    // Enter in the percent box presses OK without moving the focus, while a click on OK moves it
    // first and leaves its trace in zProcentu_. Both cases need the percent checked and the
    // commission recomputed before it is read below.
    const bool zProcentu = focusWidget() == txtProcent_ || zProcentu_;
    // Cleared before the check, so a refused percent does not leave the flag set for the next OK.
    zProcentu_ = false;
    if (zProcentu && !sprawdzProcent()) return;
    // Read from the box in both modes, so a computed commission corrected by hand is the one
    // returned.
    prowizja_ = ProwizjaZTekstu(txtKwotaProwizji_->text());
    WyborProwizji w;
    w.procentowa = rbProcentowa_->isChecked();
    w.procent = txtProcent_->text();
    w.kwota = txtKwotaProwizji_->text();
    ZapiszWyborProwizji(w);
    accept();
}

bool frmProwizja::eventFilter(QObject* o, QEvent* e) {
    // accept sets a nonzero result, so the focus lost while the dialog closes after OK starts no
    // check.
    if (o == txtProcent_ && e->type() == QEvent::FocusOut && isVisible() && result() == 0) {
        QWidget* nowy = focusWidget();
        zProcentu_ = nowy == OKButton_;
        // Leaving for Anuluj or for OK (which checks on its own) is not checked here.
        if (nowy && nowy != OKButton_ && nowy->objectName() != QLatin1String("CancelButton") && !sprawdzProcent())
            QTimer::singleShot(0, txtProcent_, [p = txtProcent_] { p->setFocus(); });
    }
    return QDialog::eventFilter(o, e);
}

Kwota PokazProwizje(Kwota kwota, QWidget* rodzic) {
    // A local window, so its commission can still be read once the modal call has ended.
    frmProwizja okno(kwota, rodzic);
    formy::PokazModalnie(okno);
    return okno.prowizja();
}

} // namespace klient::zlecenia
