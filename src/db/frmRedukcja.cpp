/*
 * Builds the reduction dialog with two small local helpers for date fields and tick boxes, then
 * runs the deletion on OK. Data makes a round trip: cmdOK_Click gathers the controls into a
 * WyborRedukcji, RedukcjaZapisow works from it and changes its flags, and the flags go back into
 * the boxes. Errors pass through zObsluga, and the dialog stays open after either outcome.
 */
#include "db/frmRedukcja.h"

#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Redukcja.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::db {
namespace {

// The display format affects what the user sees and types, not the value: cmdOK_Click reads a
// QDate through date(), so no text is parsed there.
QDateEdit* wyborDaty(const char* nazwa, const QDate& data, QWidget* rodzic) {
    auto* d = new QDateEdit(data, rodzic);
    d->setObjectName(QLatin1String(nazwa));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// The object name repeats the member's name, which lets findChild and style sheets address the
// box. It is read as Latin-1, so keep it to plain ASCII; the visible text comes as a QString and
// may hold Polish letters.
QCheckBox* pole(const char* nazwa, const QString& opis, QWidget* rodzic) {
    auto* c = new QCheckBox(opis, rodzic);
    c->setObjectName(QLatin1String(nazwa));
    return c;
}

} // namespace

frmRedukcja::frmRedukcja(DoDziennikaFn doDziennika, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doDziennika_(std::move(doDziennika)) {
    setObjectName(QStringLiteral("frmRedukcja"));
    setWindowTitle(QStringLiteral("Redukcja zapisów"));
    // The caller may have set the hourglass while the dialog was being created, as mnuRedukcja
    // does.
    KursorNormalny();

    auto* okres = new QGroupBox(QStringLiteral("Usuń za okres"), this);
    DTPicker0 = wyborDaty("DTPicker0", PoczatekRedukcji(), okres);
    // Counts days, not a calendar month: opened on 31 January it proposes 31 December, but on 31
    // May it proposes 30 April.
    DTPicker1 = wyborDaty("DTPicker1", Dzis().addDays(-31), okres);
    auto* lOkres = new QHBoxLayout(okres);
    lOkres->addWidget(DTPicker0);
    lOkres->addWidget(DTPicker1);

    auto* rodzaje = new QGroupBox(QStringLiteral("Wybierz rodzaj zapisów"), this);
    chbPrzelewy = pole("chbPrzelewy", QStringLiteral("&Przelewy archiwalne"), rodzaje);
    chbPrzelewyOdrzucone = pole("chbPrzelewyOdrzucone", QStringLiteral("Przelewy &odrzucone"), rodzaje);
    chbZlecenia = pole("chbZlecenia", QStringLiteral("&Zlecenia archiwalne"), rodzaje);
    chbTransmisje = pole("chbTransmisje", QStringLiteral("&Transmisje archiwalne"), rodzaje);
    chbWyciagi = pole("chbWyciagi", QStringLiteral("W&yciągi"), rodzaje);
    chbDziennik = pole("chbDziennik", QStringLiteral("&Dziennik"), rodzaje);
    auto* lRodzaje = new QVBoxLayout(rodzaje);
    // The order of this list is the order on screen. A new kind of record needs a box here and a
    // line in both halves of cmdOK_Click, the reading and the write-back.
    for (QCheckBox* c : {chbPrzelewy, chbPrzelewyOdrzucone, chbZlecenia, chbTransmisje, chbWyciagi, chbDziennik})
        lRodzaje->addWidget(c);

    auto* slowniki = new QGroupBox(this);
    chkBanki = pole("chkBanki", QStringLiteral("&Baza banków, fromularze US, rachunki US i ZUS"), slowniki);
    chkKontrahenci = pole("chkKontrahenci", QStringLiteral("&Kontrahenci"), slowniki);
    auto* lSlowniki = new QVBoxLayout(slowniki);
    lSlowniki->addWidget(chkBanki);
    lSlowniki->addWidget(chkKontrahenci);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a date field
    // would then press one. With both switched off, Enter there cannot start the deletion.
    cmdOK->setAutoDefault(false);
    cmdAnuluj = new QPushButton(QStringLiteral("Po&wrót"), this);
    cmdAnuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    cmdAnuluj->setAutoDefault(false);
    // Created without a parent; addLayout below hands it to the dialog's main layout, which then
    // owns it. The stretch comes first and so pushes both buttons to the right.
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOK);
    przyciski->addWidget(cmdAnuluj);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(okres);
    uklad->addWidget(rodzaje);
    uklad->addWidget(slowniki);
    uklad->addLayout(przyciski);
    // The dialog always takes the size hint of its layout, which rules out resizing by the user.
    uklad->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// The flags travel both ways, the dates one way: after the run the boxes show what is left to do,
// while the chosen period stays as it was, ready for another click.
void frmRedukcja::cmdOK_Click() {
    WyborRedukcji w;
    w.od = DTPicker0->date();
    w.do_ = DTPicker1->date();
    w.przelewy = chbPrzelewy->isChecked();
    w.przelewyOdrzucone = chbPrzelewyOdrzucone->isChecked();
    w.zlecenia = chbZlecenia->isChecked();
    w.transmisje = chbTransmisje->isChecked();
    w.wyciagi = chbWyciagi->isChecked();
    w.dziennik = chbDziennik->isChecked();
    w.banki = chkBanki->isChecked();
    w.kontrahenci = chkKontrahenci->isChecked();
    // The lambda works on `w` itself, not on a copy. If a later step throws, the flags already
    // cleared remain cleared and the lines below show them.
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
