/*
 * Asks for the number of printed copies with two radio buttons and gives the choice back as a
 * number. The constructor fixes the unit n_, so the options are n_ and twice n_, and ile_ stays 0
 * unless the dialog is accepted. IleDrukowac joins building, showing and reading in one call.
 */
#include "transfers/formy/frmIleDrukowacPrzelewow.h"

#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Uklad.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace klient::przelewy {

frmIleDrukowacPrzelewow::frmIleDrukowacPrzelewow(bool formatka, int poprzednio, QWidget* rodzic)
    : QDialog(rodzic), n_(formatka ? 1 : 2) {
    setObjectName(QStringLiteral("frmIleDrukowacPrzelewow"));
    setWindowTitle(QStringLiteral("Uwaga"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QGroupBox* r = formy::ramka(this, QStringLiteral("Ilość kopii wydruku"), QStringLiteral("Frame1"));
    // The cast is unchecked, so formy::ramka has to give a box laid out by a QVBoxLayout.
    auto* kolumna = static_cast<QVBoxLayout*>(r->layout());
    for (int i = 0; i < 2; ++i) {
        Option1_[i] = new QRadioButton(QString::number(n_ * (i + 1)) + QStringLiteral(" - kopie"), r);
        Option1_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        kolumna->addWidget(Option1_[i]);
    }
    auto przyciski = formy::wierszOkAnuluj(this);
    przyciski.ok->setObjectName(QStringLiteral("OKButton"));
    przyciski.anuluj->setObjectName(QStringLiteral("CancelButton"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(r);
    uklad->addLayout(przyciski.wiersz);
    connect(this, &QDialog::accepted, this, [this] { ile_ = Option1_[1]->isChecked() ? 2 * n_ : n_; });
    KursorNormalny();
    // For the text order n_ is 2, so a previous count of 2 selects the first option and 4 the
    // second; for the bank form n_ is 1 and 2 selects the second. Other values fall to the first.
    QRadioButton* wybrana = Option1_[poprzednio == 2 * n_ ? 1 : 0];
    wybrana->setChecked(true);
    wybrana->setFocus();
}

int IleDrukowac(bool formatka, int poprzednio, QWidget* rodzic) {
    frmIleDrukowacPrzelewow okno(formatka, poprzednio, rodzic);
    formy::PokazModalnie(okno);
    return okno.ile();
}

} // namespace klient::przelewy
