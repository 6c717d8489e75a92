/*
 * Lets the user edit the bank's three name lines and its sort code in a modal dialog of fixed
 * size. The constructor copies the current values and the caption from the globals once, so they
 * must be set before it runs. An event filter keeps unwanted characters out of the sort code as it
 * is typed, and OK hands the four texts to ZatwierdzDaneBanku, whose result decides whether the
 * dialog closes.
 */
#include "common/formy/frmDaneBanku.h"

#include "common/PierwszeUruchomienie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Uklad.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace klient::formy {

frmDaneBanku::frmDaneBanku(QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmDaneBanku"));
    setModal(true);
    KursorNormalny();
    const Globalne& g = G();
    setWindowTitle(g.TytulDialogu);

    auto* rama = new QGroupBox(QStringLiteral("Dane banku"), this);
    rama->setObjectName(QStringLiteral("fraDaneBanku"));
    txtNazwaBanku = pole(rama, QStringLiteral("txtNazwaBanku"), 35, g.NazwaBanku1);
    txtNazwaBanku2 = pole(rama, QStringLiteral("txtNazwaBanku2"), 50, g.NazwaBanku2);
    txtNazwaBanku3 = pole(rama, QStringLiteral("txtNazwaBanku3"), 50, g.NazwaBanku3);
    txtNumerBanku = pole(rama, QStringLiteral("txtNumerBanku"), 8, g.NumerBanku);
    auto* siatka = new QGridLayout(rama);
    siatka->addWidget(new QLabel(QStringLiteral("Nazwa"), rama), 0, 0);
    siatka->addWidget(txtNazwaBanku, 0, 1);
    siatka->addWidget(txtNazwaBanku2, 1, 1);
    siatka->addWidget(txtNazwaBanku3, 2, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Numer rozliczeniowy"), rama), 3, 0);
    siatka->addWidget(txtNumerBanku, 3, 1);
    // The layout holds the dialog at its size hint and the user cannot stretch it, so this minimum
    // decides how much of a name is visible.
    txtNazwaBanku->setMinimumWidth(txtNazwaBanku->fontMetrics().averageCharWidth() * 52);

    OKButton = przycisk(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    OKButton->setDefault(true);   // Enter in the sort code, the last box
    CancelButton = przycisk(this, QStringLiteral("CancelButton"), QStringLiteral("&Anuluj"));
    obokPrzyciski(this, rama, {OKButton, CancelButton})->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &frmDaneBanku::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    txtNumerBanku->installEventFilter(this);
}

void frmDaneBanku::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A show event comes each time the dialog is shown; the flag moves the focus only the first
    // time.
    if (!aktywowany_) {
        aktywowany_ = true;
        txtNazwaBanku->setFocus();
    }
}

bool frmDaneBanku::eventFilter(QObject* obiekt, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(obiekt, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (obiekt == txtNumerBanku) {
        // Digits, "." and Backspace pass; every other character is dropped. Keys that
        // type nothing (arrows, Delete) and focus keys are not characters.
        const QString t = k->text();
        // Backspace, Enter, Tab and Escape carry a control character as their text, so the
        // empty-text test alone would miss them; without the key checks Enter would be dropped
        // below and not reach the default button.
        const bool klawiszSterujacy = t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return ||
                                      k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab ||
                                      k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
        if (!klawiszSterujacy) {
            const QChar c = t.at(0);
            // Returning true ends the event before the box sees it: "7" and "." go on, "a" or a
            // space is dropped.
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))) return true;
        }
    }
    return QDialog::eventFilter(obiekt, e);
}

void frmDaneBanku::OKButton_Click() {
    const DaneBanku d{txtNazwaBanku->text(), txtNazwaBanku2->text(), txtNazwaBanku3->text(), txtNumerBanku->text()};
    // Both refusals keep the dialog open with the typed texts in place, but only a bad number
    // moves the focus. Unchanged data closes it just as accepted data does.
    switch (ZatwierdzDaneBanku(d)) {
    case WynikDanychBanku::ZlyNumer:
        txtNumerBanku->setFocus();
        break;
    case WynikDanychBanku::Odrzucone:
        break;
    case WynikDanychBanku::BezZmian:
    case WynikDanychBanku::Przyjete:
        accept();
        break;
    }
}

void PokazDaneBanku(QWidget* rodzic) {
    frmDaneBanku f(rodzic);
    PokazModalnie(f);
}

} // namespace klient::formy
