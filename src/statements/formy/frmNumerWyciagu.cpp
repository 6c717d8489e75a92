/*
 * Asks for a statement number and its year, using the shared Wybrany() record for both input and
 * output. The constructor shows the values found there, so the caller must preset them before
 * creating the dialog. OKButton_Click checks both boxes and stores them together;
 * CancelButton_Click stores zeros. Closing from the title bar writes nothing.
 */
#include "statements/formy/frmNumerWyciagu.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Uklad.h"
#include "statements/WydrukWspolne.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace klient::wyciagi {

using namespace klient::formy;

frmNumerWyciagu::frmNumerWyciagu(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmNumerWyciagu"));
    setWindowTitle(QStringLiteral("Wyciąg numer"));
    auto* r = new QGroupBox(this);
    r->setObjectName(QStringLiteral("Frame1"));
    auto* u = new QVBoxLayout(r);
    txtNumer_ = pole(r, QStringLiteral("txtNumer"), 3, QString::number(Wybrany().NumerWyciagu));
    txtRok_ = pole(r, QStringLiteral("txtRok"), 4, QString::number(Wybrany().RokWyciagu));
    u->addLayout(wierszZEtykieta(QStringLiteral("Numer wyciągu"), txtNumer_));
    u->addLayout(wierszZEtykieta(QStringLiteral("Za rok"), txtRok_));
    QPushButton* ok = przycisk(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    QPushButton* anuluj = przycisk(this, QStringLiteral("CancelButton"), QStringLiteral("Anuluj"));
    // OK is the default button, so Enter in either box confirms the answer.
    ok->setDefault(true);
    obokPrzyciski(this, r, {ok, anuluj});
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(anuluj, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    UstawOknoStale(*this);
    txtNumer_->setFocus();
    txtNumer_->selectAll();
}

// The year is checked before the number, and a failed check returns with the window still open and
// Wybrany() unchanged.
void frmNumerWyciagu::OKButton_Click() {
    // Each box is read as the number its text begins with; the values stored are whole.
    const double rok = Val(txtRok_->text());
    const int biezacy = Dzis().year();
    // The limits are inclusive: in 2024 the years 2009 to 2024 pass.
    if (rok > biezacy || rok < biezacy - 15) {
        MsgBox(QStringLiteral("Nieprawidłowy rok ") + txtRok_->text());
        return;
    }
    const double numer = Val(txtNumer_->text());
    // The comparison is made before rounding, so 0.6 is refused although it would round to 1.
    if (numer < 1 || numer > 365) {
        MsgBox(QStringLiteral("Nieprawidłowy numer wyciągu ") + txtNumer_->text());
        return;
    }
    // Rounds to the nearest whole number, so 2.6 is stored as statement 3. The limits are whole
    // numbers, so rounding cannot carry an accepted value past them, and both results fit in
    // qint16.
    Wybrany().RokWyciagu = static_cast<qint16>(std::lround(rok));
    Wybrany().NumerWyciagu = static_cast<qint16>(std::lround(numer));
    accept();
}

// Both zeros are the answer "no statement", which the caller can tell from the preset values that
// a title bar close leaves.
void frmNumerWyciagu::CancelButton_Click() {
    Wybrany().RokWyciagu = 0;
    Wybrany().NumerWyciagu = 0;
    reject();
}

void frmNumerWyciagu::keyPressEvent(QKeyEvent* e) {
    // Escape is "Anuluj"; only the title bar closes without an answer.
    if (e->key() == Qt::Key_Escape) {
        CancelButton_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klient::wyciagi
