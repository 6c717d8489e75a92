/*
 * Lets the operator pick the kind of a new transfer and returns it through globals, not through
 * the dialog's result. The table opcje serves both ends: the constructor makes a radio button for
 * each row, and cmdOK_Click walks the same rows to find the checked one.
 */
#include "transfers/formy/frmWyborTypuPrzelewu.h"

#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "transfers/NowyPrzelew.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace klient::przelewy {

namespace {

// indeks is the slot in Option1_, which has eight, so it must stay within 0 to 7 and be unique; it
// is independent of the display order, where slot 7 comes second.
struct Opcja {
    int indeks;        // in the control array Option1
    const char* tekst;
    int rodzaj;        // kind number
};

// From top to bottom as the dialog shows them.
const Opcja opcje[] = {
    {0, "&Przelew", rodzajNowego::Przelew},
    {7, "Płatność po&dzielona (przelew Split Payment)", rodzajNowego::SplitPayment},
    {1, "&Składka ZUS", rodzajNowego::Zus},
    {2, "Przelew do &Urzędu Skarbowego, innego organu podatkowego", rodzajNowego::UrzadSkarbowy},
    {3, "Przelew na &inny swój rachunek w banku", rodzajNowego::Wlasny},
    {4, "&Lokata", rodzajNowego::Lokata},
    {5, "Zlecenie &okresowe", rodzajNowego::ZlecenieOkresowe},
    {6, "Zlecenie &autowypłaty", rodzajNowego::Autowyplata},
};

// Closes the shared set first if it is open, so that the count comes from a fresh query, and
// leaves it closed.
bool saTypyLokat() {
    auto& env = db::Env();
    if (env.rsdatKontaLokat().otwarty()) env.rsdatKontaLokat().Close();
    env.datKontaLokat();
    const bool sa = env.rsdatKontaLokat().RecordCount() > 0;
    env.rsdatKontaLokat().Close();
    return sa;
}

} // namespace

frmWyborTypuPrzelewu::frmWyborTypuPrzelewu(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmWyborTypuPrzelewu"));
    setWindowTitle(QStringLiteral("Uwaga"));
    auto* ramka = new QGroupBox(QStringLiteral("Wybierz typ przelewu"), this);
    auto* kolumna = new QVBoxLayout(ramka);
    for (const Opcja& o : opcje) {
        auto* r = new QRadioButton(QString::fromUtf8(o.tekst), ramka);
        r->setObjectName(QStringLiteral("Option1(%1)").arg(o.indeks));
        kolumna->addWidget(r);
        Option1_[o.indeks] = r;
    }
    QPushButton* ok = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    ok->setDefault(true);
    QPushButton* anuluj = formy::przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));
    formy::obokPrzyciski(this, ramka, {ok, anuluj});
    connect(ok, &QPushButton::clicked, this, &frmWyborTypuPrzelewu::cmdOK_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Load.
    auto& g = G();
    g.TrybOkna = 0;
    KursorNormalny();
    // saTypyLokat, and with it the query, runs only when TerminalKlienta is set.
    Option1_[4]->setEnabled(g.TerminalKlienta && saTypyLokat());
    Option1_[5]->setEnabled(g.TerminalKlienta);
    Option1_[6]->setEnabled(g.Autowyplata && g.TerminalKlienta);
    // Slot 0 is not disabled above, so a usable choice is there from the start.
    Option1_[0]->setChecked(true);
    Option1_[0]->setFocus();
}

void frmWyborTypuPrzelewu::cmdOK_Click() {
    auto& g = G();
    g.RodzajPrzelewu.clear();
    for (const Opcja& o : opcje) {
        // The buttons exclude one another within the group box, so at most one row gets past this
        // test.
        if (!Option1_[o.indeks]->isChecked() || !Option1_[o.indeks]->isEnabled()) continue;
        g.TrybOkna = o.rodzaj;
        g.RodzajPrzelewu = rodzajNowego::nazwa(o.rodzaj);
        if (o.rodzaj == rodzajNowego::SplitPayment) g.TrybWyboru = false;
    }
    accept();
}

} // namespace klient::przelewy
