/*
 * Builds the reduction dialog from the shared control helpers in formy and runs the deletion from
 * its OK button. A click copies the two dates and eight tick boxes into a WyborRedukcji, hands it
 * to RedukcjaZapisow and copies the flags back into the boxes. The handler does not close the
 * dialog, so the user can go on with another period or other kinds and leaves with the second
 * button.
 */
#include "db/formy/frmRedukcja.h"

#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "db/Redukcja.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::db {

// The header gives the control pointers no initial value, so they must all be set here before a
// click can reach cmdOK_Click. The controls belong to their Qt parents and go away with the
// dialog; no delete is needed.
frmRedukcja::frmRedukcja(DoDziennikaFn doDziennika, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doDziennika_(std::move(doDziennika)) {
    setObjectName(QStringLiteral("frmRedukcja"));
    setWindowTitle(QStringLiteral("Redukcja zapisów"));
    // Ends the hourglass that mnuRedukcja switched on before building the dialog.
    KursorNormalny();

    auto* okres = new QGroupBox(QStringLiteral("Usuń za okres"), this);
    DTPicker0 = formy::wyborDaty(okres, QStringLiteral("DTPicker0"), PoczatekRedukcji());
    // The proposed period ends 31 days back: opened on 1 August, it ends on 1 July. Both dates are
    // suggestions that the user may change.
    DTPicker1 = formy::wyborDaty(okres, QStringLiteral("DTPicker1"), Dzis().addDays(-31));
    auto* lOkres = new QHBoxLayout(okres);
    lOkres->addWidget(DTPicker0);
    lOkres->addWidget(DTPicker1);

    auto* rodzaje = new QGroupBox(QStringLiteral("Wybierz rodzaj zapisów"), this);
    chbPrzelewy = formy::znacznik(rodzaje, QStringLiteral("chbPrzelewy"), QStringLiteral("&Przelewy archiwalne"));
    chbPrzelewyOdrzucone = formy::znacznik(rodzaje, QStringLiteral("chbPrzelewyOdrzucone"), QStringLiteral("Przelewy &odrzucone"));
    chbZlecenia = formy::znacznik(rodzaje, QStringLiteral("chbZlecenia"), QStringLiteral("&Zlecenia archiwalne"));
    chbTransmisje = formy::znacznik(rodzaje, QStringLiteral("chbTransmisje"), QStringLiteral("&Transmisje archiwalne"));
    chbWyciagi = formy::znacznik(rodzaje, QStringLiteral("chbWyciagi"), QStringLiteral("W&yciągi"));
    chbDziennik = formy::znacznik(rodzaje, QStringLiteral("chbDziennik"), QStringLiteral("&Dziennik"));
    auto* lRodzaje = new QVBoxLayout(rodzaje);
    for (QCheckBox* c : {chbPrzelewy, chbPrzelewyOdrzucone, chbZlecenia, chbTransmisje, chbWyciagi, chbDziennik})
        lRodzaje->addWidget(c);

    auto* slowniki = new QGroupBox(this);
    chkBanki = formy::znacznik(slowniki, QStringLiteral("chkBanki"), QStringLiteral("&Baza banków, fromularze US, rachunki US i ZUS"));
    chkKontrahenci = formy::znacznik(slowniki, QStringLiteral("chkKontrahenci"), QStringLiteral("&Kontrahenci"));
    auto* lSlowniki = new QVBoxLayout(slowniki);
    lSlowniki->addWidget(chkBanki);
    lSlowniki->addWidget(chkKontrahenci);

    cmdOK = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdAnuluj = formy::przycisk(this, QStringLiteral("cmdAnuluj"), QStringLiteral("Po&wrót"));

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(okres);
    uklad->addWidget(rodzaje);
    uklad->addWidget(slowniki);
    uklad->addLayout(formy::rzadPrzyciskow({cmdOK, cmdAnuluj}));
    // Ties the window to the size its contents ask for, so it cannot be resized by hand and
    // follows any control added above.
    uklad->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from a fresh WyborRedukcji on each click, so the boxes are the memory between clicks: a
// kind finished by the first click is unticked and is not asked for again by the second.
void frmRedukcja::cmdOK_Click() {
    WyborRedukcji w;
    w.od = DTPicker0->date();
    // `do` is a C++ keyword, hence the underscore in the field name.
    w.do_ = DTPicker1->date();
    w.przelewy = chbPrzelewy->isChecked();
    w.przelewyOdrzucone = chbPrzelewyOdrzucone->isChecked();
    w.zlecenia = chbZlecenia->isChecked();
    w.transmisje = chbTransmisje->isChecked();
    w.wyciagi = chbWyciagi->isChecked();
    w.dziennik = chbDziennik->isChecked();
    w.banki = chkBanki->isChecked();
    w.kontrahenci = chkKontrahenci->isChecked();
    // `w` is captured by reference, so flags changed before a failure are still seen below. The
    // write-back must stay outside the lambda, where an exception would skip it.
    zObsluga(windowTitle() + QStringLiteral(" cmdOK_Click "),
             [&] { RedukcjaZapisow(w, G().TerminalKlienta, doDziennika_); });
    // Kinds already handled are unticked, also when a later step failed.
    chbPrzelewy->setChecked(w.przelewy);
    chbPrzelewyOdrzucone->setChecked(w.przelewyOdrzucone);
    chbZlecenia->setChecked(w.zlecenia);
    chbTransmisje->setChecked(w.transmisje);
    chbWyciagi->setChecked(w.wyciagi);
    chbDziennik->setChecked(w.dziennik);
    chkBanki->setChecked(w.banki);
    chkKontrahenci->setChecked(w.kontrahenci);
}

} // namespace klient::db
