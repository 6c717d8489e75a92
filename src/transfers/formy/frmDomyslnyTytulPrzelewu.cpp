/*
 * Lets the user view and change four remembered title lines held in the globals TytulPrzelewu1 to
 * TytulPrzelewu4. On the first show they are copied into otrzymane_ and into the fields, which
 * stay locked until cmdModyfikuj_Click. OK and Anuluj both end through zwroc, which writes the
 * four globals before the dialog closes, so a caller finds the result there and not in the dialog.
 */
#include "transfers/formy/frmDomyslnyTytulPrzelewu.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "transfers/KontroleTekstu.h"
#include "transfers/Przelew.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::przelewy {

namespace {
// Index 0 to 3 picks the global, without a range check. The result is a reference, so assigning to
// it changes the global itself.
QString& pamietana(int i) {
    auto& g = G();
    QString* l[] = {&g.TytulPrzelewu1, &g.TytulPrzelewu2, &g.TytulPrzelewu3, &g.TytulPrzelewu4};
    return *l[i];
}
} // namespace

frmDomyslnyTytulPrzelewu::frmDomyslnyTytulPrzelewu(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmDomyslnyTytulPrzelewu"));
    setWindowTitle(QStringLiteral("Domyślny tytuł przelewu"));
    auto* ramka = new QGroupBox(this);
    auto* linie = new QVBoxLayout(ramka);
    for (int i = 0; i < 4; ++i) {
        txt_[i] = new QLineEdit(ramka);
        txt_[i]->setObjectName(QStringLiteral("txt%1").arg(i + 1));
        txt_[i]->setMaxLength(przelew::DlugoscLinii);
        txt_[i]->setMinimumWidth(txt_[i]->fontMetrics().horizontalAdvance(QString(przelew::DlugoscLinii, QLatin1Char('W'))));
        txt_[i]->setEnabled(false);
        txt_[i]->installEventFilter(this);
        linie->addWidget(txt_[i]);
    }
    OKButton_ = formy::przycisk(this, QStringLiteral("OKButton"), QStringLiteral("&OK"));
    OKButton_->setDefault(true);
    cmdModyfikuj_ = formy::przycisk(this, QStringLiteral("cmdModyfikuj"), QStringLiteral("&Modyfikuj"));
    cmdAnuluj_ = formy::przycisk(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"));
    cmdAnuluj_->setVisible(false);
    formy::obokPrzyciski(this, ramka, {OKButton_, cmdModyfikuj_, cmdAnuluj_});
    connect(OKButton_, &QPushButton::clicked, this, &frmDomyslnyTytulPrzelewu::OKButton_Click);
    connect(cmdModyfikuj_, &QPushButton::clicked, this, &frmDomyslnyTytulPrzelewu::cmdModyfikuj_Click);
    connect(cmdAnuluj_, &QPushButton::clicked, this, &frmDomyslnyTytulPrzelewu::cmdAnuluj_Click);

    KursorNormalny();
}

void frmDomyslnyTytulPrzelewu::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The lines are read once: a later show event, for instance after the window was hidden, must
    // not overwrite what the user has typed.
    if (aktywowane_) return;
    aktywowane_ = true;
    QString razem;
    for (int i = 0; i < 4; ++i) {
        otrzymane_[i] = pamietana(i);
        txt_[i]->setText(otrzymane_[i]);
        razem += otrzymane_[i];
    }
    // With nothing remembered there is nothing to protect, so the fields open unlocked.
    if (razem.trimmed().isEmpty()) cmdModyfikuj_Click();
}

void frmDomyslnyTytulPrzelewu::cmdModyfikuj_Click() {
    cmdAnuluj_->setVisible(true);
    cmdModyfikuj_->setVisible(false);
    odblokowane_ = true;
    for (QLineEdit* t : txt_) t->setEnabled(true);
    txt_[0]->setFocus();
}

void frmDomyslnyTytulPrzelewu::zwroc(const QString (&linie)[4]) {
    for (int i = 0; i < 4; ++i) pamietana(i) = linie[i];
}

void frmDomyslnyTytulPrzelewu::cmdAnuluj_Click() {
    const QString puste[4];
    zwroc(puste);
    reject();
}

void frmDomyslnyTytulPrzelewu::OKButton_Click() {
    bool zmiana = false;
    // The text is compared untrimmed, so a single added blank already counts as a change and
    // brings up the question.
    for (int i = 0; i < 4; ++i) zmiana = zmiana || txt_[i]->text() != otrzymane_[i];
    if (odblokowane_ && zmiana) {
        if (MsgBox(QStringLiteral("Zapisać zmiany ?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak) {
            QString linie[4];
            for (int i = 0; i < 4; ++i) linie[i] = txt_[i]->text().trimmed();
            zwroc(linie);
        } else {
            const QString puste[4];
            zwroc(puste);
        }
    } else {
        zwroc(otrzymane_);
    }
    accept();
}

void frmDomyslnyTytulPrzelewu::txt1_LostFocus() {
    // The flag keeps a focus loss that occurs while SprawdzMPS is running from starting a second
    // check.
    if (sprawdzanie_) return;
    // An /MPS/ title, in any letter case, uses the first line only: a passed check empties and
    // locks the other three, a failed one puts the focus back, and any other text unlocks them
    // again.
    if (txt_[0]->text().toUpper().startsWith(QLatin1String("/MPS/"))) {
        sprawdzanie_ = true;
        const bool ok = SprawdzMPS(txt_[0]->text());
        sprawdzanie_ = false;
        if (!ok) {
            txt_[0]->setFocus();
            return;
        }
        for (int i = 1; i < 4; ++i) {
            txt_[i]->clear();
            txt_[i]->setEnabled(false);
        }
        return;
    }
    for (int i = 1; i < 4; ++i) txt_[i]->setEnabled(true);
}

bool frmDomyslnyTytulPrzelewu::eventFilter(QObject* o, QEvent* e) {
    if (o == txt_[0] && e->type() == QEvent::FocusOut) txt1_LostFocus();
    return QDialog::eventFilter(o, e);
}

void frmDomyslnyTytulPrzelewu::keyPressEvent(QKeyEvent* e) {
    // On Esc QDialog would call reject() directly and leave the globals as they were; going
    // through cmdAnuluj_Click empties them first.
    if (e->key() == Qt::Key_Escape) {
        cmdAnuluj_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klient::przelewy
