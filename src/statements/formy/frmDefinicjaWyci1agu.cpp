/*
 * Edits the record template of the user-defined statement file and stores it as a parameter. The
 * constructor builds the window, lists the symbols and loads the stored template both into the
 * text box and into przyOtwarciu_. OKButton_Click later compares the typed text with that copy to
 * decide whether the journal gets an entry. The length limit is kept by a textChanged handler
 * connected before the template is loaded.
 */
#include "statements/formy/frmDefinicjaWyci1agu.h"

#include "common/Dziennik.h"
#include "common/Parametry.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Uklad.h"
#include "statements/PlikDefiniowany.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace klient::wyciagi {

using namespace klient::formy;

namespace {

// Shown as labels only; the dialog does not check the typed template against this list.
const char* const kSymboleDefinicji[] = {
    "@t1, @t2, @t3, @t4 - tytuł podpole 1,2,3,4",
    "@k1, @k2, @k3, @k4 - kontrahent podpole 1,2,3,4",
    "@rm - mój rachunek",
    "@rk - rachunek kontrahenta",
    "@kp - kwota: przecienek separator części dziesiętnej",
    "@kk - kwota: kropka separator części dziesiętnej",
    "@kw - waluta kwoty",
    "@dk - data księgowania",
    "@n - numer wyciągu",
    "@top - typ, numer operacji w systemie bankowym",
    "@typ - typ operacji np. wpłata kasowa",
    "@bk - numer rozliczeniowy banku kontrahenta",
    "@rw - rok wyciągu",
};

} // namespace

frmDefinicjaWyci1agu::frmDefinicjaWyci1agu(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmDefinicjaWyci1agu"));
    setWindowTitle(QStringLiteral("Plik definiowany"));
    auto* ramka = new QGroupBox(QStringLiteral("Definicja rekordu wyciągu"), this);
    ramka->setObjectName(QStringLiteral("Frame1"));
    auto* u = new QVBoxLayout(ramka);
    Text1_ = new QPlainTextEdit(ramka);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setTabChangesFocus(true);
    u->addWidget(Text1_);
    u->addWidget(new QLabel(QStringLiteral("Dostępne symbole:"), ramka));
    for (const char* s : kSymboleDefinicji) u->addWidget(new QLabel(QString::fromUtf8(s), ramka));
    auto* ok = przycisk(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    auto* anuluj = przycisk(this, QStringLiteral("CancelButton"), QStringLiteral("Anuluj"));
    // With neither button default or auto-default, Enter typed in the template cannot press OK by
    // accident.
    for (auto* p : {ok, anuluj}) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }
    auto* l = new QVBoxLayout(this);
    l->addWidget(ramka);
    auto* przyciski = rzadPrzyciskow({ok, anuluj});
    przyciski->insertStretch(0);
    l->addLayout(przyciski);
    UstawOknoStale(*this);
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    // QPlainTextEdit has no length limit of its own, so the text is cut after each change.
    // setPlainText emits textChanged again; that second pass finds 120 characters and returns.
    // Pasting 130 characters keeps the first 120, and the cursor is moved because setPlainText
    // puts it back at the start.
    connect(Text1_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Text1_->toPlainText();
        if (t.size() <= MaksDlugosc) return;
        Text1_->setPlainText(t.left(MaksDlugosc));
        Text1_->moveCursor(QTextCursor::End);
    });

    // A missing or blank template becomes the default one.
    zObsluga(QStringLiteral("frmDefinicjaWyci1agu Form_Load"),
             [&] { przyOtwarciu_ = CzytajParametr(PlikDefiniowany::Klucz(), PlikDefiniowany::DomyslnySzablon()); });
    // A stored template over 120 characters is cut by the handler above, while przyOtwarciu_ keeps
    // its full text, so OK then counts it as changed.
    Text1_->setPlainText(przyOtwarciu_);
    Text1_->setFocus();
}

void frmDefinicjaWyci1agu::OKButton_Click() {
    const QString t = Text1_->toPlainText();
    // The journal line follows the store, so a template that could not be stored is not
    // journalled. The window closes only when the whole block succeeded; otherwise the typed text
    // stays on screen.
    const bool zapisany = zObsluga(QStringLiteral("frmDefinicjaWyci1agu OKButton_Click"), [&] {
        ZapiszParametr(PlikDefiniowany::Klucz(), t);
        if (t != przyOtwarciu_) Do_Dziennika(QStringLiteral("Nowa definicja wyciągu ") + t);
    });
    if (zapisany) accept();
}

} // namespace klient::wyciagi
