/*
 * Lets the operator browse, edit and choose payers held in one shared recordset, shown in a grid
 * and in the boxes below it. While edycja_ is false the boxes follow the current row; while it is
 * true they hold the operator's text, which cmdUpdate_Click hands over for saving and
 * cmdCancel_Click drops. UstawTryb switches the grid, buttons and boxes between the two states but
 * leaves the flag to its callers. An office's account comes from a second recordset, whose current
 * row is the one chosen.
 */
#include "counterparties/formy/frmUrzadSkarbowy.h"

#include "common/Banki.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/Platnicy.h"
#include "counterparties/Szukanie.h"
#include "counterparties/formy/Wybor.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::kontrahenci {
namespace {
const QString kTytul = QStringLiteral("Płatnicy Urzędów Skarbowych");
// Ties a box to the column it shows. nazwa becomes the object name by which txt finds the box,
// maks is its length limit, with 0 for no limit set here, and edytowalne tells whether editing
// enables it.
struct Pole {
    const char* nazwa;
    const char* kolumna;
    int maks;
    bool edytowalne;
};
// The column is not always what the box's name suggests: txtNazwaBanku shows Bank_1, while txtOpis
// shows Bank_2. A new entry gets its box from the loop in the constructor, but must also be placed
// in a layout there.
const Pole kPola[] = {{"txtNazwa1", "Nazwa_1", 35, true},      {"txtNazwa2", "Nazwa_2", 19, true},
                      {"txtNazwa3", "Nazwa_3", 35, true},      {"txtNazwa4", "Nazwa_4", 19, true},
                      {"txtAdres", "Adres_US", 19, true},      {"txtOpis", "Bank_2", 35, true},
                      {"txtNumerBanku", "Bank_otrzymujacy", 8, false}, {"txtNazwaBanku", "Bank_1", 0, false},
                      {"txtRachunek", "Rachunek", 34, true},   {"txt2Dokument", "PESEL", 14, true},
                      {"Text1", "Data", 0, false}};
} // namespace

// The base class is handed the recordset before the body makes sure that it is open. One that is
// already open is used as it stands, without a new query.
frmUrzadSkarbowy::frmUrzadSkarbowy(QWidget* rodzic) : ListaOkno(db::Env().rsdatUS(), rodzic) {
    setObjectName(QStringLiteral("frmUrzadSkarbowy"));
    setWindowTitle(kTytul);
    zObsluga(kTytul + QStringLiteral(" Form_Load "), [] {
        if (!db::Env().rsdatUS().otwarty()) db::Env().datUS();
    });
    auto* u = new QVBoxLayout(this);
    model().ustawKolumny({{QStringLiteral("Nazwa_1"), QStringLiteral("Nazwa"), {}, true},
                          {QStringLiteral("Rachunek"), QStringLiteral("Rachunek"), &MaskaRachunku},
                          {QStringLiteral("PESEL"), QStringLiteral("Nr dokumentu")}});
    siatka_ = formy::UtworzSiatke(this, model());
    u->addWidget(siatka_, 1);
    formy::DzialanieSiatki(*siatka_, [this] {
        if (trybWyboru()) cmdWybierz_Click();
    });
    // The boxes are made and named first, because the layouts below fetch them with txt, which
    // finds a child by its object name.
    for (const Pole& p : kPola) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(p.nazwa));
        if (p.maks) e->setMaxLength(p.maks);
    }
    auto* platnik = new QGroupBox(QStringLiteral("Nazwa płatnika"), this);
    auto* up = new QVBoxLayout(platnik);
    up->addWidget(txt("txtNazwa1"));
    up->addWidget(txt("txtNazwa2"));
    auto* urzad = new QGroupBox(QStringLiteral("Nazwa Urzędu Skarbowego"), this);
    auto* uu = new QVBoxLayout(urzad);
    for (const char* n : {"txtNazwa3", "txtNazwa4", "txtAdres"}) uu->addWidget(txt(n));
    u->addWidget(platnik);
    u->addWidget(urzad);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Opis rachunku:"), txt("txtOpis"));
    f->addRow(QStringLiteral("Numer banku:"), txt("txtNumerBanku"));
    txt("txtNumerBanku")->setToolTip(QStringLiteral("Numer rozliczeniowy banku"));
    f->addRow(QStringLiteral("Nazwa banku:"), txt("txtNazwaBanku"));
    f->addRow(QStringLiteral("Rachunek:"), txt("txtRachunek"));
    cboDokument_ = new QComboBox(this);
    cboDokument_->setObjectName(QStringLiteral("cboDokument"));
    cboDokument_->addItems(TypyDokumentow());
    cboDokument_->setToolTip(QStringLiteral("N - NIP, P - PESEL, R - REGON,  1 - dowód osobisty, 2 - paszport"));
    auto* dok = new QHBoxLayout;
    dok->addWidget(cboDokument_);
    dok->addWidget(txt("txt2Dokument"));
    f->addRow(QStringLiteral("Dokument:"), dok);
    // Made after the boxes, the type is put before the document's number, as it stands.
    setTabOrder(txt("txtRachunek"), cboDokument_);
    setTabOrder(cboDokument_, txt("txt2Dokument"));
    f->addRow(QStringLiteral("Data wprowadzenia"), txt("Text1"));
    u->addLayout(f);
    auto* przyciski = new QHBoxLayout;
    u->addLayout(przyciski);
    // Takes either a member function or a lambda as the slot. Buttons in a dialog are auto-default
    // unless told otherwise, and one with the focus would then answer Enter.
    const auto dodaj = [&](const char* n, const QString& t, auto fn) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QLatin1String(n));
        b->setAutoDefault(false);
        przyciski->addWidget(b);
        connect(b, &QPushButton::clicked, this, fn);
    };
    dodaj("cmdAdd", QStringLiteral("&Dodaj"), &frmUrzadSkarbowy::cmdAdd_Click);
    dodaj("cmdEdit", QStringLiteral("&Edytuj"), &frmUrzadSkarbowy::cmdEdit_Click);
    dodaj("cmdDelete", QStringLiteral("&Usuń"), &frmUrzadSkarbowy::cmdDelete_Click);
    dodaj("cmdUpdate", QStringLiteral("&Zapisz"), &frmUrzadSkarbowy::cmdUpdate_Click);
    dodaj("cmdCancel", QStringLiteral("&Anuluj"), &frmUrzadSkarbowy::cmdCancel_Click);
    dodaj("cmdNIP", QStringLiteral("&Szukaj"), &frmUrzadSkarbowy::cmdNIP_Click);
    dodaj("cmdRachunek", QStringLiteral("&Wybór rachunku"), &frmUrzadSkarbowy::cmdRachunek_Click);
    dodaj("cmdWybierz", QStringLiteral("&Wybierz"), &frmUrzadSkarbowy::cmdWybierz_Click);
    dodaj("cmdAnulujWybierz", QStringLiteral("&Anuluj"), &frmUrzadSkarbowy::cmdAnulujWybierz_Click);
    // Goes straight to the base class, past the override that cancels an edit; UstawTryb shows
    // this button only while browsing, when there is no edit to cancel.
    dodaj("cmdClose", QStringLiteral("&OK"), [this] { QDialog::reject(); });
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    // Has to follow the making of all boxes and buttons, since it looks them up by name and uses
    // the result at once.
    UstawTryb(true);
    podgladKlawiszy();
}

QLineEdit* frmUrzadSkarbowy::txt(const char* n) const { return findChild<QLineEdit*>(QLatin1String(n)); }
QPushButton* frmUrzadSkarbowy::cmd(const char* n) const { return findChild<QPushButton*>(QLatin1String(n)); }

// The return to the remembered payer is done once, at the first show. An exception there does not
// stop the window, which then shows the row that is current.
void frmUrzadSkarbowy::showEvent(QShowEvent* e) {
    ListaOkno::showEvent(e);
    if (aktywowany_) return;
    aktywowany_ = true;
    try {
        PrzywrocPlatnika(rs());
    } catch (...) {
    }
    pokazBiezacy();
}

// Without a current row the boxes are emptied. The date is formatted apart from the rest, as year,
// month and day with leading zeros: the fifth of March ends in 03-05.
void frmUrzadSkarbowy::pokazPola() {
    for (const Pole& p : kPola) {
        QString t = naWierszu() ? rs().tekst(QLatin1String(p.kolumna)) : QString();
        if (naWierszu() && QLatin1String(p.kolumna) == QLatin1String("Data"))
            t = rs().data(QStringLiteral("Data")).toString(QStringLiteral("yyyy-MM-dd"));
        txt(p.nazwa)->setText(t);
    }
    if (naWierszu()) cboDokument_->setCurrentText(rs().tekst(QStringLiteral("Typ_2_dokumentu")));
}

// During an edit the boxes hold text that is not yet in the row, and refilling them would lose it.
void frmUrzadSkarbowy::poZmianieWiersza() {
    if (!edycja()) pokazPola();
}

// True means browsing, false editing. Browsing shows either OK or, in the chooser, Wybierz with
// its own Anuluj; editing hides these and shows Zapisz, the other Anuluj and the account button.
// The two buttons captioned Anuluj are therefore never visible together.
void frmUrzadSkarbowy::UstawTryb(bool p) {
    const bool w = trybWyboru();
    wlaczSiatke(p);
    for (const char* n : {"cmdAdd", "cmdEdit", "cmdDelete", "cmdNIP"}) cmd(n)->setVisible(p);
    for (const char* n : {"cmdUpdate", "cmdCancel", "cmdRachunek"}) cmd(n)->setVisible(!p);
    cmd("cmdNIP")->setEnabled(p);
    cmd("cmdRachunek")->setEnabled(!p);
    cmd("cmdClose")->setVisible(p && !w);
    for (const char* n : {"cmdWybierz", "cmdAnulujWybierz"}) cmd(n)->setVisible(p && w);
    for (const Pole& x : kPola) txt(x.nazwa)->setEnabled(!p && x.edytowalne);
    cboDokument_->setEnabled(!p);
    ustawDomyslny(p, "cmdUpdate");
}

// Closes the recordset and runs its query again. The former row is not kept, so cmdCancel_Click
// looks for the payer by number afterwards.
void frmUrzadSkarbowy::RefreshK() {
    if (rs().otwarty()) rs().Close();
    db::Env().datUS();
    pokazBiezacy();
    siatka_->setFocus();
}

// The number to come back to on cancelling is that of the last row, read before the new one is
// added. The account chooser opens at once; leaving it without a choice still goes on to the edit.
// edycja_ is set only after the boxes have been filled from the new row.
void frmUrzadSkarbowy::cmdAdd_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true)) return;
        if (naWierszu()) {
            rs().MoveLast();
            zapamietany_ = rs().liczba(QStringLiteral("Numer_kontrahenta"));
        }
        DodajPlatnika(rs(), db::Env().dbBaza());
        pokazBiezacy();
        pokazPola();
        cmdRachunek_Click();
        UstawTryb(false);
        edycja_ = true;
        txt("txtNazwa1")->setFocus();
    });
}

// The chooser's answer says only whether something was chosen; the account itself is the current
// row of rsdatKontrolowane. It is passed on to the payer's row, and the boxes are read back from
// there.
void frmUrzadSkarbowy::cmdRachunek_Click() {
    zObsluga(kTytul, [&] {
        if (!wybierzRachunekKontrolowany(this)) return;
        db::Recordset& k = db::Env().rsdatKontrolowane();
        if (!k.otwarty() || k.Bof() || k.Eof()) return;
        UstawRachunekKontrolowany(rs(), k.tekst(QStringLiteral("Rachunek")).trimmed(), k.tekst(QStringLiteral("Nazwa")),
                                  k.tekst(QStringLiteral("Nazwa_2")), k.tekst(QStringLiteral("Adres")));
        // Just the boxes of the account, the bank and the office are refreshed, so a payer's name,
        // description or document already typed stays. kPola gives the column: txtAdres, for
        // instance, is read from Adres_US.
        for (const char* n : {"txtRachunek", "txtNumerBanku", "txtNazwaBanku", "txtNazwa3", "txtNazwa4", "txtAdres"})
            for (const Pole& p : kPola)
                if (QLatin1String(p.nazwa) == QLatin1String(n)) txt(n)->setText(rs().tekst(QLatin1String(p.kolumna)));
    });
}

// The boxes are not filled here: they have followed the current row while browsing and already
// show it.
void frmUrzadSkarbowy::cmdEdit_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true) || !naWierszu()) return;
        edycja_ = true;
        UstawTryb(false);
        txt("txtNazwa1")->selectAll();
        txt("txtNazwa1")->setFocus();
    });
}

void frmUrzadSkarbowy::cmdDelete_Click() {
    zObsluga(kTytul + QStringLiteral("cmdDelete_Click "), [&] {
        if (Mamprawo(2, true) && UsunPlatnika(rs())) pokazBiezacy();
    });
}

void frmUrzadSkarbowy::cmdUpdate_Click() {
    // Zapisz pressed by its access key leaves the focus in the box: what leaving the box
    // does (the sort code of a typed account) is done before the boxes are read.
    if (QWidget* f = focusWidget(); f && edycja() && qobject_cast<QLineEdit*>(f)) poOpuszczeniu(f);
    PolaPlatnika p;
    // The boxes are numbered from 1 and the array from 0, so txtNazwa1 goes to nazwa[0] and
    // txtNazwa4 to nazwa[3].
    for (int i = 0; i < 4; ++i) p.nazwa[i] = txt(QStringLiteral("txtNazwa%1").arg(i + 1).toLatin1().constData())->text();
    p.adres = txt("txtAdres")->text();
    p.opis = txt("txtOpis")->text();
    p.numerBanku = txt("txtNumerBanku")->text();
    p.rachunek = txt("txtRachunek")->text();
    p.typDokumentu = cboDokument_->currentText();
    p.numerDokumentu = txt("txt2Dokument")->text();
    WynikZapisu w;
    const bool ok = zObsluga(kTytul + QStringLiteral(" cmdUpdade_Click"), [&] { w = ZapiszPlatnika(rs(), p); });
    // The account and the document number are shown as they stand in p after the call, also when
    // the save did not succeed.
    txt("txtRachunek")->setText(p.rachunek);
    txt("txt2Dokument")->setText(p.numerDokumentu);
    if (!ok) return;
    // A refused save names the box at fault in w.pole. The edit stays open with the typed text,
    // and the focus goes to that box.
    if (!w.zapisano) {
        if (QLineEdit* e = findChild<QLineEdit*>(w.pole)) {
            e->setFocus();
            if (w.zaznacz) e->selectAll();
        }
        return;
    }
    // Cleared before pokazBiezacy, because poZmianieWiersza fills the boxes only outside an edit.
    edycja_ = false;
    UstawTryb(true);
    pokazBiezacy();
}

// Drops the pending change of the current row only, then reads the list anew. The last
// pokazBiezacy stands outside the try, so the window is brought up to date even when one of these
// steps throws.
void frmUrzadSkarbowy::cmdCancel_Click() {
    UstawTryb(true);
    edycja_ = false;
    try {
        rs().CancelBatch(db::adAffectCurrent);
        RefreshK();
        // A negative number means that none was remembered. In that case, or when the payer is not
        // found, the first row is taken, unless the list is empty.
        const qint64 n = zapamietany_;
        if (n < 0 || !ZnajdzOdPoczatku(rs(), [&](const db::Recordset& r) { return r.liczba(QStringLiteral("Numer_kontrahenta")) == n; }))
            if (!pusta()) rs().MoveFirst();
    } catch (...) {
    }
    pokazBiezacy();
}

// The question and the answer pass through the shared G(): TekstDialogu carries the current row's
// document number in as the proposal and is read as the text to look for.
void frmUrzadSkarbowy::cmdNIP_Click() {
    if (!naWierszu()) return;
    Globalne& g = G();
    g.TytulDialogu = QStringLiteral("Podaj szukany numer dokumentu lub nazwę płatnika.");
    g.TekstDialogu = rs().tekst(QStringLiteral("PESEL"));
    formy::frmPytanie okno(this);
    formy::PokazModalnie(okno);
    zObsluga(kTytul, [&] { SzukajPlatnika(rs(), g.TekstDialogu); });
    pokazBiezacy();
    siatka_->setFocus();
}

// The choice is told by WybranoKontrahenta and the remembered number. With no current row the
// dialog still closes as accepted, but both are left untouched.
void frmUrzadSkarbowy::cmdWybierz_Click() {
    if (naWierszu()) {
        G().WybranoKontrahenta = true;
        ZapamietajPlatnika(rs().liczba(QStringLiteral("Numer_kontrahenta")));
    }
    QDialog::accept();
}

// Esc and the window's close button come here as well; during an edit they end the edit and leave
// the window open.
void frmUrzadSkarbowy::reject() {
    if (edycja()) cmdCancel_Click();
    else QDialog::reject();
}

bool frmUrzadSkarbowy::klawisz(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) {
        cmdNIP_Click();
        return true;
    }
    return ListaOkno::klawisz(e);
}

// The prefix txtNazwa also fits txtNazwaBanku, but that box is not enabled for editing and so has
// no focus to lose. For an account, the number is put in its box first and JestBank is asked about
// it as the box holds it, at most 8 characters long.
void frmUrzadSkarbowy::poOpuszczeniu(QObject* o) {
    const QString n = o->objectName();
    if (n.startsWith(QLatin1String("txtNazwa"))) {
        auto* t = static_cast<QLineEdit*>(o);
        t->setText(OczyscNazwePlatnika(t->text()));
    } else if (n == QLatin1String("txt2Dokument")) {
        txt("txt2Dokument")->setText(OczyscNumerDokumentu(txt("txt2Dokument")->text()));
    } else if (n == QLatin1String("txtRachunek")) {
        txt("txtNumerBanku")->setText(NumerBankuZRachunku(txt("txtRachunek")->text()));
        QString nazwa;
        if (JestBank(txt("txtNumerBanku")->text(), nazwa)) txt("txtNazwaBanku")->setText(nazwa);
    }
}

// The event is passed on after the box has been dealt with, so the box still handles its own loss
// of focus.
bool frmUrzadSkarbowy::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && edycja()) poOpuszczeniu(o);
    return ListaOkno::eventFilter(o, e);
}

} // namespace klient::kontrahenci
