/*
 * Keeps the contractors for foreign orders: browsing, editing, searching, import and export of
 * text files, and choosing one for the caller. cmdAdd_Click and cmdEdit_Click remember the current
 * row, set edycja_ and open the boxes; cmdZapisz_Click and cmdCancel_Click close them again. In
 * between the typed values live only in the boxes, which do not follow the row. Import and export
 * work on the database connection and not on the recordset, so an import is followed by RefreshZK.
 */
#include "counterparties/formy/frmZagraniczniKontrahenci.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/OdczytPliku.h"
#include "counterparties/EdycjaZagranicznego.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikZagraniczny.h"
#include "counterparties/PlikiKontrahentow.h"
#include "counterparties/Szukanie.h"
#include "counterparties/formy/frmSzukajKontrahenta.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/Modalne.h"
#include "common/formy/PoleWieluLinii.h"
#include "common/formy/MenuPrzycisku.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::kontrahenci {
namespace {
const QString kTytul = QStringLiteral("Baza kontrahentów do zleceń zagranicznych");
// Ties a box to its column and length limit. A null etykieta means that the box gets no label of
// its own and goes into one of the two group boxes.
struct Pole {
    const char* nazwa;
    const char* kolumna;
    int maks;
    const char* etykieta;
};
// The columns do not follow the names of the boxes: the SWIFT code is kept in Bank_1, the bank's
// name in Bank_2, and Text2 shows Tytul_1.
const Pole kPola[] = {{"txtNIP", "NIP", 10, "Numer identyfacyjny: "}, {"txtRachunek", "Rachunek", 34, "Rachunek:"},
                      {"txtKraj", "Kraj", 20, "Kraj:"},                  {"txtSWIFT", "Bank_1", 35, "SWIFT code:"},
                      {"txtNazwaBanku", "Bank_2", 105, "Nazwa banku:"},  {"txtNazwa1", "Nazwa_1", 35, nullptr},
                      {"txtNazwa2", "Nazwa_2", 35, nullptr},             {"txtNazwa3", "Nazwa_3", 35, nullptr},
                      {"txtNazwa4", "Nazwa_4", 35, nullptr},             {"Text2", "Tytul_1", 35, nullptr}};
db::Polaczenie& baza() { return db::Env().dbBaza(); }
} // namespace

frmZagraniczniKontrahenci::frmZagraniczniKontrahenci(QWidget* rodzic, const QString& nazwaOdbiorcy)
    : ListaOkno(db::Env().rsdatKontrahenci(), rodzic) {
    setObjectName(QStringLiteral("frmZagraniczniKontrahenci"));
    setWindowTitle(kTytul);
    auto* u = new QVBoxLayout(this);
    // The number goes through NipDoPokazania here as in pokazPola, so the grid and the box show it
    // in the same form.
    model().ustawKolumny({{QStringLiteral("Nazwa_1"), QStringLiteral("Nazwa"), {}, true},
                          {QStringLiteral("Rachunek"), QStringLiteral("Rachunek")},
                          {QStringLiteral("NIP"), QStringLiteral("Numer"), NipDoPokazania, false, WzorNip}});
    siatka_ = formy::UtworzSiatke(this, model());
    u->addWidget(siatka_, 1);
    // The same action in the grid chooses the contractor in the chooser and opens it for editing
    // otherwise.
    formy::DzialanieSiatki(*siatka_, [this] { trybWyboru() ? cmdWybierz_Click() : cmdEdit_Click(); });
    auto* f = new QFormLayout;
    auto* nazwa = new QGroupBox(QStringLiteral("Nazwa kontrahenta"), this);
    auto* un = new QVBoxLayout(nazwa);
    auto* tytul = new QGroupBox(QStringLiteral("Pierwsza linia domyślnego tytułu"), this);
    auto* ut = new QVBoxLayout(tytul);
    // One box is not a QLineEdit, so txt does not find it. That is why tekstPola, ustawPole and
    // nazwaBanku exist and why it gets its event filter separately.
    for (const Pole& p : kPola) {
        QWidget* e = nullptr;
        if (QLatin1String(p.nazwa) == QLatin1String("txtNazwaBanku")) {
            // The bank's name in lines of its own, as typed: Enter starts the next one.
            e = new formy::PoleWieluLinii(this, QLatin1String(p.nazwa), p.maks, 3, formy::PoleWieluLinii::Linie::ZLamaniem);
        } else {
            auto* l = new QLineEdit(this);
            l->setObjectName(QLatin1String(p.nazwa));
            l->setMaxLength(p.maks);
            e = l;
        }
        if (p.etykieta) f->addRow(QString::fromUtf8(p.etykieta), e);
        else if (QLatin1String(p.nazwa) == QLatin1String("Text2")) ut->addWidget(e);
        else un->addWidget(e);
    }
    // Lets only digits be typed and accepts an empty box. A QLineEdit does not check text put in
    // by setText, so the validator does not touch what pokazPola writes.
    txt("txtNIP")->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txt("txtNIP")));
    u->addLayout(f);
    u->addWidget(nazwa);
    u->addWidget(tytul);
    // Two rows of buttons: in one the window would be wider than a 1280-pixel screen.
    auto* przyciski = new QHBoxLayout;
    u->addLayout(przyciski);
    // Holds przyciski by reference: once the variable is pointed at the second layout, the same
    // lambda fills the second row. The button's place therefore depends on where the call stands.
    const auto dodaj = [&](const char* n, const QString& t, auto f) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QLatin1String(n));
        b->setAutoDefault(false);
        przyciski->addWidget(b);
        connect(b, &QPushButton::clicked, this, f);
        return b;
    };
    dodaj("cmdFirst", QStringLiteral("|<"), &frmZagraniczniKontrahenci::cmdFirst_Click);
    dodaj("cmdPrevious", QStringLiteral("<"), &frmZagraniczniKontrahenci::cmdPrevious_Click);
    dodaj("cmdNext", QStringLiteral(">"), &frmZagraniczniKontrahenci::cmdNext_Click);
    dodaj("cmdLast", QStringLiteral(">|"), &frmZagraniczniKontrahenci::cmdLast_Click);
    dodaj("cmdAdd", QStringLiteral("&Dodaj"), &frmZagraniczniKontrahenci::cmdAdd_Click);
    dodaj("cmdEdit", QStringLiteral("&Edytuj"), &frmZagraniczniKontrahenci::cmdEdit_Click);
    dodaj("cmdDelete", QStringLiteral("&Usuń"), &frmZagraniczniKontrahenci::cmdDelete_Click);
    dodaj("cmdZapisz", QStringLiteral("&Zapisz"), &frmZagraniczniKontrahenci::cmdZapisz_Click);
    dodaj("cmdCancel", QStringLiteral("&Anuluj"), &frmZagraniczniKontrahenci::cmdCancel_Click);
    przyciski->addStretch();
    przyciski = new QHBoxLayout;
    u->addLayout(przyciski);
    // The number has to equal the stored column exactly, not the form shown in the grid. The
    // account search below ignores case, so "pl61" finds "PL61".
    dodaj("cmdNIP", QStringLiteral("Szukaj &NIP"), [this] {
        szukajPytaniem(QStringLiteral("Podaj szukany NIP."), false, QStringLiteral("Brak klienta o numerze identyfikacyjnym"),
                       [](const db::Recordset& r, const QString& o) { return r.tekst(QStringLiteral("NIP")) == o; });
    });
    dodaj("cmdNazwa", QStringLiteral("Szukaj &kontrah."), &frmZagraniczniKontrahenci::szukajNazwy);
    dodaj("cmdKonto", QStringLiteral("Szukaj &rachunek"), [this] {
        szukajPytaniem(QStringLiteral("Podaj szukany rachunek."), false, QStringLiteral("Brak rachunku"),
                       [](const db::Recordset& r, const QString& o) {
                           return r.tekst(QStringLiteral("Rachunek")).compare(o, Qt::CaseInsensitive) == 0;
                       });
    });
    dodaj("cmdTytul", QStringLiteral("Domyślny &tytuł"), &frmZagraniczniKontrahenci::cmdTytul_Click);
    auto* wczytaj = new QPushButton(QStringLiteral("&Import/eksport"), this);
    wczytaj->setObjectName(QStringLiteral("cmdWczytaj"));
    wczytaj->setAutoDefault(false);
    przyciski->addWidget(wczytaj);
    auto* menu = new QMenu(QStringLiteral("Wczytaj plik"), this);
    menu->setObjectName(QStringLiteral("mnuWczytaj"));
    menu->addAction(QStringLiteral("Import plik &tekstowy"), this, &frmZagraniczniKontrahenci::mnuPlikTxt_Click)
        ->setObjectName(QStringLiteral("mnuPlikTxt"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Eksport do pliku tekstowego"), this, &frmZagraniczniKontrahenci::mnuExport_Click)
        ->setObjectName(QStringLiteral("mnuExport"));
    formy::menuPrzycisku(wczytaj, menu);
    dodaj("cmdExport", QStringLiteral("&Eksport"), &frmZagraniczniKontrahenci::cmdExport_Click);
    // Calls the base class directly; the button is visible only while browsing, so there is no
    // edit to give up.
    dodaj("cmdClose", QStringLiteral("&OK"), [this] { QDialog::reject(); });
    dodaj("cmdWybierz", QStringLiteral("&Wybierz"), &frmZagraniczniKontrahenci::cmdWybierz_Click);
    dodaj("cmdAnulujWybierz", QStringLiteral("&Anuluj"), &frmZagraniczniKontrahenci::cmdAnulujWybierz_Click);
    przyciski->addStretch();
    // The search for QLineEdit children misses the bank's name, which is a plain text box, so the
    // filter is put on it by a call of its own.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    nazwaBanku()->installEventFilter(this);

    zObsluga(kTytul + QStringLiteral(" Form_Load "), [&] {
        // As a chooser the window opens on the contractor with the given name, ignoring case. When
        // there is none, the first row is made current again, because the failed search may have
        // left the recordset elsewhere.
        if (trybWyboru() && !nazwaOdbiorcy.isEmpty() && !pusta()) {
            rs().MoveFirst();
            if (!ZnajdzDalej(rs(), [&](const db::Recordset& r) {
                    return r.tekst(QStringLiteral("Nazwa_1")).compare(nazwaOdbiorcy, Qt::CaseInsensitive) == 0;
                }))
                rs().MoveFirst();
        }
        // Cleared at opening, so that a choice made earlier is not taken for one made in this
        // window.
        G().WybranoKontrahenta = false;
        // Needs all the boxes and buttons in place, as it finds them by name and does not check
        // the result.
        UstawTryb(true);
    });
    podgladKlawiszy();
}

QLineEdit* frmZagraniczniKontrahenci::txt(const char* n) const { return findChild<QLineEdit*>(QLatin1String(n)); }
formy::PoleWieluLinii* frmZagraniczniKontrahenci::nazwaBanku() const {
    // The box is made in the constructor as a PoleWieluLinii.
    return static_cast<formy::PoleWieluLinii*>(findChild<QPlainTextEdit*>(QStringLiteral("txtNazwaBanku")));
}

// A name that belongs to no QLineEdit is taken to mean the bank's name, here and in ustawPole. A
// misspelt name would thus read or overwrite that box.
QString frmZagraniczniKontrahenci::tekstPola(const char* n) const {
    if (QLineEdit* l = txt(n)) return l->text();
    return nazwaBanku()->text();
}

void frmZagraniczniKontrahenci::ustawPole(const char* n, const QString& tekst) {
    if (QLineEdit* l = txt(n)) l->setText(tekst);
    else nazwaBanku()->setText(tekst);
}

QPushButton* frmZagraniczniKontrahenci::cmd(const char* n) const { return findChild<QPushButton*>(QLatin1String(n)); }

// With no current row every box is emptied, so nothing of the former contractor stays on screen.
void frmZagraniczniKontrahenci::pokazPola() {
    for (const Pole& p : kPola) {
        const QString t = naWierszu() ? rs().tekst(QLatin1String(p.kolumna)) : QString();
        ustawPole(p.nazwa, QLatin1String(p.kolumna) == QLatin1String("NIP") ? NipDoPokazania(t) : t);
    }
}

// While editing, the boxes are the only place where the typed text is held, so a change of row
// must not refill them.
void frmZagraniczniKontrahenci::poZmianieWiersza() {
    if (!edycja()) pokazPola();
}

// True means browsing, false editing; edycja_ is set by the callers. Import and OK are shown only
// outside the chooser, Wybierz and its Anuluj only inside it. The four buttons that move the row
// stay visible and are merely disabled during an edit.
void frmZagraniczniKontrahenci::UstawTryb(bool p) {
    const bool w = trybWyboru();
    wlaczSiatke(p);
    for (const char* n : {"cmdAdd", "cmdEdit", "cmdDelete", "cmdNIP", "cmdNazwa", "cmdKonto", "cmdTytul"}) cmd(n)->setVisible(p);
    for (const char* n : {"cmdZapisz", "cmdCancel"}) cmd(n)->setVisible(!p);
    cmd("cmdClose")->setVisible(p && !w);
    cmd("cmdWczytaj")->setVisible(p && !w);
    for (const char* n : {"cmdWybierz", "cmdAnulujWybierz"}) cmd(n)->setVisible(p && w);
    for (const char* n : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}) cmd(n)->setEnabled(p);
    // Looked up as plain widgets, because the boxes are of two kinds. Text2 stays disabled in both
    // states: the default title is changed through cmdTytul_Click, not in this edit.
    for (const Pole& x : kPola)
        findChild<QWidget*>(QLatin1String(x.nazwa))->setEnabled(!p && QLatin1String(x.nazwa) != QLatin1String("Text2"));
    ustawDomyslny(p, "cmdZapisz");
}

// Reads the list again from the database, which is how rows written past the recordset come into
// view. The former position is not looked up again.
void frmZagraniczniKontrahenci::RefreshZK() {
    if (rs().otwarty()) rs().Close();
    db::Env().datKontrahenci(QStringLiteral("2"));
    pokazBiezacy();
    siatka_->setFocus();
}

void frmZagraniczniKontrahenci::cmdAdd_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true)) return;
        // Both the emptiness of the list and the number to return to must be read before AddNew,
        // which makes the new row the current one.
        pustaPrzyDodaniu_ = !naWierszu();
        if (!pustaPrzyDodaniu_) zapamietany_ = rs().liczba(QStringLiteral("Numer_kontrahenta"));
        rs().AddNew();
        UstawNowyZagraniczny(rs(), baza());
        // nowy_ turns on the check for a duplicate number in eventFilter. As edycja_ is already
        // true, poZmianieWiersza does nothing, and pokazPola has to be called here to show the new
        // row's values.
        edycja_ = nowy_ = true;
        pokazBiezacy();
        pokazPola();
        UstawTryb(false);
        txt("txtNIP")->setFocus();
    });
}

// nowy_ stays false, so leaving the number box does not compare a contractor already in the list
// against the others.
void frmZagraniczniKontrahenci::cmdEdit_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true)) return;
        if (!naWierszu()) {
            MsgBox(QStringLiteral("Brak kontrahentów do edycji "), Przyciski::OK, Ikona::Informacja);
            return;
        }
        zapamietany_ = rs().liczba(QStringLiteral("Numer_kontrahenta"));
        edycja_ = true;
        UstawTryb(false);
        txt("txtNIP")->setFocus();
    });
}

// The right is checked first, and UsunZagranicznego is not called without it; the window is
// brought up to date only when that call reports success.
void frmZagraniczniKontrahenci::cmdDelete_Click() {
    zObsluga(kTytul, [&] {
        if (Mamprawo(2, true) && UsunZagranicznego(rs())) pokazBiezacy();
    });
}

// Gathers the boxes and leaves the checking and writing to ZapiszZagranicznego. After an error or
// a refusal the edit stays open with the typed text; a refusal also moves the focus to the box
// named in w.pole, if it is a QLineEdit.
void frmZagraniczniKontrahenci::cmdZapisz_Click() {
    PolaZagranicznego p;
    p.nip = txt("txtNIP")->text();
    p.rachunek = txt("txtRachunek")->text();
    p.kraj = txt("txtKraj")->text();
    p.swift = txt("txtSWIFT")->text();
    p.nazwaBanku = tekstPola("txtNazwaBanku");
    for (int i = 0; i < 4; ++i) p.nazwa[i] = txt(QStringLiteral("txtNazwa%1").arg(i + 1).toLatin1().constData())->text();
    WynikZapisu w;
    if (!zObsluga(kTytul + QStringLiteral(" cmdUpdate_Click"), [&] { w = ZapiszZagranicznego(rs(), p); })) return;
    if (!w.zapisano) {
        if (QLineEdit* e = findChild<QLineEdit*>(w.pole)) e->setFocus();
        return;
    }
    // The flags are cleared before pokazBiezacy, so that the boxes may follow the row again and
    // show what was saved.
    edycja_ = nowy_ = pustaPrzyDodaniu_ = false;
    UstawTryb(true);
    pokazBiezacy();
    // In the chooser the contractor just saved can be picked at once.
    if (trybWyboru()) cmd("cmdWybierz")->setFocus();
}

// Drops the pending change of the current row and goes back to the remembered contractor; a
// negative number means that there is none. The flags are cleared outside the try, so the edit
// ends even when one of the steps throws.
void frmZagraniczniKontrahenci::cmdCancel_Click() {
    try {
        UstawTryb(true);
        rs().CancelBatch(db::adAffectCurrent);
        const qint64 n = zapamietany_;
        if (n >= 0)
            ZnajdzOdPoczatku(rs(), [&](const db::Recordset& r) { return r.liczba(QStringLiteral("Numer_kontrahenta")) == n; });
    } catch (...) {
    }
    edycja_ = nowy_ = false;
    pokazBiezacy();
}

void frmZagraniczniKontrahenci::cmdTytul_Click() {
    zObsluga(kTytul, [&] {
        if (Mamprawo(2, true)) domyslnyTytul();
    });
}

void frmZagraniczniKontrahenci::cmdWybierz_Click() { wybierz(false, true); }

// The search dialog moves this window's own recordset, so its result is the current row on return
// and no answer needs to be read. On an empty list nothing is opened.
void frmZagraniczniKontrahenci::szukajNazwy() {
    if (!naWierszu()) return;
    frmSzukajKontrahenta okno(rs(), false, this);
    formy::PokazModalnie(okno);
    pokazBiezacy();
    siatka_->setFocus();
}

// Common part of both exports, which differ in the label for errors, the proposed file name and
// the function that writes. An empty path means that no file was chosen, and then nothing is
// written.
void frmZagraniczniKontrahenci::eksport(const QString& etykieta, const QString& nazwa,
                                        int (*pisz)(db::Polaczenie&, const QString&)) {
    const QString sciezka = dialogs().zapiszPlik(QString(), QDir::home().filePath(nazwa),
                                                 QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie (*)"));
    if (!sciezka.isEmpty()) zObsluga(etykieta, [&] { pisz(baza(), sciezka); });
}

void frmZagraniczniKontrahenci::cmdExport_Click() {
    eksport(kTytul + QStringLiteral(" cmdExport "), QStringLiteral("kontrahDew.txt"), &EksportujDew);
}

void frmZagraniczniKontrahenci::mnuExport_Click() {
    eksport(kTytul + QStringLiteral(" mnuExport "), QStringLiteral("kontrah.txt"), &EksportujZagranicznych);
}

void frmZagraniczniKontrahenci::mnuPlikTxt_Click() {
    const QString sciezka = dialogs().otworzPlik(QString(), QDir::home().filePath(QStringLiteral("kontrah.txt")),
                                                 QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie (*)"));
    // The file is checked before the import starts, so one that cannot be used changes nothing in
    // the database.
    if (sciezka.isEmpty() || !PlikDoOdczytu(sciezka, true)) return;
    WynikImportu w;
    if (!zObsluga(kTytul + QStringLiteral(" mnuPlikTxt "), [&] { w = ImportujZagranicznych(baza(), sciezka); })) return;
    // Guarded apart from the import: by now the contractors have been read in, and the summary is
    // shown even when the list cannot be refreshed.
    zObsluga(kTytul + QStringLiteral(" RefreshZK"), [this] { RefreshZK(); });
    MsgBox(KomunikatImportu(w));
}

// True means that the key has been used up. The full stop deletes only when the grid has the
// focus, so it can still be typed in a box. Enter opens the edit only from the grid and outside
// the chooser; elsewhere it keeps its usual meaning.
bool frmZagraniczniKontrahenci::klawisz(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F3: szukajNazwy(); return true;
    case Qt::Key_Insert: cmdAdd_Click(); return true;
    case Qt::Key_Period:
        if (focusWidget() == siatka_) {
            cmdDelete_Click();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == siatka_ && !trybWyboru()) {
            cmdEdit_Click();
            return true;
        }
        return false;
    default: return ListaOkno::klawisz(e);
    }
}

// Acts only during an edit. An account is put in capitals on leaving its box: "pl61" becomes
// "PL61". For a new contractor, leaving the number box looks for a duplicate, and a true answer
// gives up the whole addition.
bool frmZagraniczniKontrahenci::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && edycja()) {
        if (o == txt("txtRachunek")) txt("txtRachunek")->setText(txt("txtRachunek")->text().toUpper());
        else if (o == txt("txtNIP") && nowy_
                 && OstrzezenieODuplikacieNIP(rs(), txt("txtNIP")->text(), pustaPrzyDodaniu_))
            cmdCancel_Click();
    }
    return ListaOkno::eventFilter(o, e);
}

} // namespace klient::kontrahenci
