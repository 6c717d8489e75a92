/*
 * Shows the shared rsdatRachunki recordset in a grid and starts the work on accounts from it: the
 * account card, history, deletion, operators, printouts and files. The grid, the detail fields and
 * the commands all work on the recordset's one current row, so a command that may move it ends by
 * pointing the grid back at that row. Printouts and files run through the functions in Uslugi(),
 * and small dialogs exchange their captions and answers through the globals in G(). The filter put
 * on the recordset when the window opens is taken off in done().
 */
#include "accounts/formy/frmListaRachunkow.h"

#include "accounts/EksportHistorii.h"
#include "accounts/ListaRachunkow.h"
#include "accounts/PlikRachunkow.h"
#include "accounts/formy/Polecenia.h"
#include "accounts/UslugiRachunkow.h"
#include "accounts/UsuniecieRachunku.h"
#include "accounts/WydrukiRachunkow.h"
#include "accounts/formy/frmRachunek.h"
#include "accounts/formy/ProgramKlient.h"
#include "accounts/formy/frmWspolne.h"
#include "common/RachunkiDostepne.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "common/formy/MenuPrzycisku.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;

namespace {
// Also the first argument of zObsluga, where several commands append their own name.
const QString kTytul = QStringLiteral("Rachunki");

} // namespace

// Created on first use and shared by the whole program; returned by reference so that plik() can
// write it.
QString& frmListaRachunkow::TypPliku() {
    static QString t;
    return t;
}

// Builds the window in dependency order: model_ wraps rs_, so rs_ has to be initialised first. The
// Uslugi() functions are looked at once here to enable the menus, so one registered while the
// window is open leaves its item disabled until the list is opened again. The filter comes last,
// when the grid and signals are ready.
frmListaRachunkow::frmListaRachunkow(QWidget* rodzic)
    : QDialog(rodzic), rs_(db::Env().rsdatRachunki()), model_(std::make_unique<db::RecordsetModel>(rs_)),
      pola_(std::make_unique<Powiazania>()) {
    setObjectName(QStringLiteral("frmListaRachunkow"));
    setWindowTitle(kTytul);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QStringList n = NaglowkiPoczatkowe();
    // The field order fixes the column numbers used for sorting: Rachunek is 1 and Identyfikator
    // is 5. sortuj() repeats the same list, so a change here has to be made there too.
    model_->ustawKolumny({{QStringLiteral("Rachunek"), n[0]}, {QStringLiteral("Saldo"), n[1]},
                          {QStringLiteral("Waluta"), n[2]}, {QStringLiteral("Modul"), n[3]},
                          {QStringLiteral("Identyfikator"), n[4]}});
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    txtIdentyfikator_ = new QLineEdit(this);
    txtIdentyfikator_->setObjectName(QStringLiteral("txtIdentyfikator"));
    gora->addWidget(new QLabel(QStringLiteral("F3 szukany identyfikator rachunku:"), this));
    gora->addWidget(txtIdentyfikator_);
    uklad->addLayout(gora);
    siatka_ = UtworzSiatke(this, *model_, QStringLiteral("grdDataGrid"));
    uklad->addWidget(siatka_);

    auto* ramka = new QGroupBox(this);
    auto* r = new QVBoxLayout(ramka);
    auto* txtOpis = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtOpis"));
    pola_->dodaj(txtOpis, QStringLiteral("Nazwa"));
    r->addWidget(txtOpis);
    auto* w = new QHBoxLayout;
    auto* txtData = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtData"));
    // Bound through a function rather than a field name, because the date is shown as DataISO
    // formats it.
    pola_->dodaj(txtData, [](const db::Recordset& x) { return DataISO(x.data(QStringLiteral("Data_transmisji"))); });
    auto* txtCzas = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtCzas"));
    pola_->dodaj(txtCzas, QStringLiteral("Czas"));
    txtSaldo_ = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtSaldo"));
    // Stays "?" until pokazWiersz() works out a balance; without programKlient() or right 5 it
    // stays so for good.
    txtSaldo_->setText(QStringLiteral("?"));
    w->addWidget(new QLabel(QStringLiteral("Data ostatniej aktualizacji:"), ramka));
    w->addWidget(txtData);
    w->addWidget(txtCzas);
    w->addWidget(new QLabel(QStringLiteral("Przybliżone saldo:"), ramka));
    w->addWidget(txtSaldo_);
    r->addLayout(w);
    uklad->addWidget(ramka);

    auto* cmdEdit = Przycisk(this, "cmdEdit", QStringLiteral("&Edycja"));
    // Enter normally reaches klawisz() first, which gives the same result as this default button
    // when the grid has the focus.
    cmdEdit->setDefault(true);
    auto* cmdMT940 = Przycisk(this, "cmdMT940", QStringLiteral("&MT940"));
    auto* cmdSIMP = Przycisk(this, "cmdSIMP", QStringLiteral("&SIMP"));
    auto* cmdElixir = Przycisk(this, "cmdElixir", QStringLiteral("&Elixir-O"));
    auto* cmdFiltr = Przycisk(this, "cmdFiltr", QStringLiteral("&Filtr"));
    auto* cmdHistoria = Przycisk(this, "cmdHistoria", QStringLiteral("&Historia"));
    auto* cmdDrukuj = Przycisk(this, "cmdDrukuj", QStringLiteral("&Drukuj"));
    auto* cmdDelete = Przycisk(this, "cmdDelete", QStringLiteral("&Usuń"));
    auto* cmdOperatorzy = Przycisk(this, "cmdOperatorzy", QStringLiteral("&Operatorzy"));
    auto* cmdZapisz = Przycisk(this, "cmdZapisz", QStringLiteral("&Zapisz"));
    auto* cmdWyciagi = Przycisk(this, "cmdWyciagi", QStringLiteral("Zapisz &wyciągi"));
    auto* cmdClose = Przycisk(this, "cmdClose", QStringLiteral("&OK"));
    auto* rzad1 = new QHBoxLayout;
    for (auto* p : {cmdEdit, cmdMT940, cmdSIMP, cmdElixir, cmdFiltr, cmdHistoria}) rzad1->addWidget(p);
    auto* rzad2 = new QHBoxLayout;
    for (auto* p : {cmdDrukuj, cmdDelete, cmdOperatorzy, cmdZapisz, cmdWyciagi, cmdClose}) rzad2->addWidget(p);
    uklad->addLayout(rzad1);
    uklad->addLayout(rzad2);

    // The pop-up menus.
    auto* mnuDrukuj = new QMenu(QStringLiteral("Drukuj"), this);
    mnuDrukuj->setObjectName(QStringLiteral("mnuDrukuj"));
    // The object name is set beside the visible text, so an item can be found by name whatever its
    // caption says.
    auto dodaj = [](QMenu* m, const char* nazwa, const QString& tekst, auto f, bool dostepne = true) {
        QAction* a = m->addAction(tekst, f);
        a->setObjectName(QLatin1String(nazwa));
        a->setEnabled(dostepne);
        return a;
    };
    const auto& u = Uslugi();
    // An empty function in Uslugi() converts to false, so the item is visible but disabled.
    dodaj(mnuDrukuj, "mnuOperacjeAll", QStringLiteral("&Operacje z okresu"), [this] { mnuOperacjeAll_Click(); },
          bool(u.DrukujFormatke));
    dodaj(mnuDrukuj, "mnuRachunki", QStringLiteral("&Rachunki"), [this] { mnuRachunki_Click(false); },
          bool(u.DrukujListeRachunkow));
    dodaj(mnuDrukuj, "mnuRachunkiZOpisem", QStringLiteral("Rachunki z  o&pisem"), [this] { mnuRachunki_Click(true); },
          bool(u.DrukujListeRachunkow));
    mnuDrukuj->addSeparator();
    dodaj(mnuDrukuj, "mnuWyciagi", QStringLiteral("Wyciągi ze wszystkich rachunków z dnia"),
          [this] { WszystkieWyciagi(false); }, bool(u.WyciagNumer2Format));
    dodaj(mnuDrukuj, "mnuWyciagiKwota", QStringLiteral("Wyciągi ze wszystkich rachunków z dnia według kwoty"),
          [this] { WszystkieWyciagi(true); }, bool(u.WyciagNumer2Format));
    // One function serves the Elixir, MT940 and SIMP files, so they are enabled or disabled
    // together.
    const bool pliki = bool(u.WyciagiWszystkich);
    auto* mnuElixir = new QMenu(QStringLiteral("Elixir"), this);
    mnuElixir->setObjectName(QStringLiteral("mnuElixir"));
    // The text given to plik() is a key handed unchanged to the file function, not a caption;
    // changing it changes what that function receives.
    dodaj(mnuElixir, "mnuElixirMasowe", QStringLiteral("Płatności &masowe"), [this] { plik(QStringLiteral("Elixir masowe")); }, pliki);
    dodaj(mnuElixir, "mnuMPS210", QStringLiteral("Płatności masowe - uznania kod 210, rachunek wirtualny w pozycji 7"),
          [this] { plik(QStringLiteral("MPS210")); }, pliki);
    dodaj(mnuElixir, "mnuElixirAlL", QStringLiteral("&Wszystkie operacje"), [this] { plik(QStringLiteral("Elixir All")); }, pliki);
    dodaj(mnuElixir, "mnuElixirAlL_2", QStringLiteral("Wszystkie operacje - mój &rachunek w pozycji 1"),
          [this] { plik(QStringLiteral("Elixir All 2")); }, pliki);
    auto* mnuMT940 = new QMenu(QStringLiteral("MT940"), this);
    mnuMT940->setObjectName(QStringLiteral("mnuMT940"));
    dodaj(mnuMT940, "mnuMT940zaOkres", QStringLiteral("Każdy rachunek do oddzielnego pliku"), [this] { plik(QStringLiteral("MT940")); }, pliki);
    dodaj(mnuMT940, "mnuMT940JedenPlik", QStringLiteral("&Do jednego pliku"), [this] { plik(QStringLiteral("MT940PiFirma")); }, pliki);
    // SIMP has a single variant and no menu, so the button itself is disabled.
    cmdSIMP->setEnabled(pliki);

    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdHistoria, &QPushButton::clicked, this, [this] { cmdHistoria_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdOperatorzy, &QPushButton::clicked, this, [this] { cmdOperatorzy_Click(); });
    connect(cmdZapisz, &QPushButton::clicked, this, [this] { cmdZapisz_Click(); });
    connect(cmdWyciagi, &QPushButton::clicked, this, [this] { cmdWyciagi_Click(); });
    connect(cmdFiltr, &QPushButton::clicked, this, [this] { cmdFiltr_Click(); });
    connect(cmdSIMP, &QPushButton::clicked, this, [this] { plik(QStringLiteral("SIMP")); });
    formy::menuPrzycisku(cmdDrukuj, mnuDrukuj);
    formy::menuPrzycisku(cmdElixir, mnuElixir);
    formy::menuPrzycisku(cmdMT940, mnuMT940);
    // reject() ends in done(), so closing with this button also clears the filter.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    formy::DzialanieSiatki(*siatka_, [this] { cmdEdit_Click(); });
    // Qt counts header sections from 0 and sortuj() from 1: a click on Saldo, section 1, calls
    // sortuj(2).
    connect(siatka_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortuj(c + 1); });
    connect(model_.get(), &db::RecordsetModel::biezacyWierszZmieniony, this, [this] { pokazWiersz(); });
    // Searches at each change of the text, so the current row follows the typing; when nothing is
    // found the grid is left as it is.
    connect(txtIdentyfikator_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ZnajdzIdentyfikator(rs_, t)) PokazBiezacyWiersz(*siatka_, *model_);
    });
    PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawisz(e); });

    // Loading.
    QApplication::restoreOverrideCursor();
    // An operator without right 13 gets the narrower list; the flag is kept because each later
    // filter has to repeat it.
    tylkoJawne_ = !Mamprawo(13, false);
    // Matches the Identyfikator column in the numbering from 1.
    kolumnaSortowania_ = 5;
    zObsluga(kTytul, [&] {
        FiltrListy{tylkoJawne_, {}}.zastosuj(rs_);
        PokazBiezacyWiersz(*siatka_, *model_);
    });
}

frmListaRachunkow::~frmListaRachunkow() = default;

// The focus is set after the base call so that the arrow keys work on the grid at once. Errors are
// swallowed because an exception must not leave a Qt event handler; the window then opens with the
// fields as they were.
void frmListaRachunkow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    siatka_->setFocus();
    try {
        pokazWiersz();
    } catch (...) {
    }
}

// Both accept() and reject() pass through here. The recordset belongs to Env and is used outside
// this window, so the filter must not stay on it; a failure to clear it must not stop the dialog
// from closing.
void frmListaRachunkow::done(int r) {
    QApplication::restoreOverrideCursor();
    try {
        rs_.clearFilter();
    } catch (...) {
    }
    QDialog::done(r);
}

// A closed recordset counts as empty, and testing that first keeps RecordCount() from being called
// on it.
bool frmListaRachunkow::pusta() const { return !rs_.otwarty() || rs_.RecordCount() == 0; }

// Returns true, after telling the user, also when there are rows but the position is before the
// first or past the last; callers need a current row, not just a filled list.
bool frmListaRachunkow::brakRachunkow() {
    if (!pusta() && !rs_.Bof() && !rs_.Eof()) return false;
    MsgBox(QStringLiteral("Brak rachunków"), Przyciski::OK, Ikona::Brak, QStringLiteral("Uwaga"));
    return true;
}

// Called from the model's signal and again after most commands, so it has to be cheap when
// repeated. The bound fields are refreshed even without a current row; the balance needs one.
void frmListaRachunkow::pokazWiersz() {
    pola_->odswiez(rs_);
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    const QString rachunek = rs_.tekst(QStringLiteral("Rachunek"));
    // Only the last account is remembered: repeated calls on account A compute once, while moving
    // A, B, A computes three times.
    if (rachunek == przyblizoneDla_ || !programKlient() || !Mamprawo(5, false)) return;
    // Computed once for an account that becomes current while the list is open; a list
    // opened again computes it anew: the funds and the marked transfers change meanwhile.
    const Kwota saldo = WolneSrodki(false, rachunek);
    // Set after the computation, so if that throws, the next call for this account tries again.
    przyblizoneDla_ = rachunek;
    txtSaldo_->setText(FormatujWzorcem(saldo, QStringLiteral("###,###,###,##0.00")));
}

// Runs the query again for the current operator. The reopened recordset gets the filter anew, from
// both tylkoJawne_ and zawezenie_, before the model reads it. The old position is lost: the first
// row becomes current, and a caller that wants another has to set it afterwards.
void frmListaRachunkow::OdswiezListe() {
    zObsluga(kTytul, [&] {
        if (rs_.otwarty()) rs_.Close();
        db::Env().datRachunki(QString::number(G().NumerOperatora));
        FiltrListy{tylkoJawne_, zawezenie_}.zastosuj(rs_);
        model_->odswiez();
        if (!pusta()) rs_.MoveFirst();
        PokazBiezacyWiersz(*siatka_, *model_);
        pokazWiersz();
    });
}

// The order is set before OdswiezListe(), since it is the reopened list that takes it up. The grid
// is disabled meanwhile so that no click lands on rows being replaced. Afterwards the first row is
// current, not the one from before the sort.
void frmListaRachunkow::sortuj(int c) {
    if (pusta() || rs_.Bof() || rs_.Eof()) return;
    siatka_->setEnabled(false);
    // The next order depends on the present one as well as on the clicked column, so a second
    // click on the same header can give a different result.
    kolumnaSortowania_ = NastepnySort(kolumnaSortowania_, c);
    const QStringList n = NaglowkiListy(kolumnaSortowania_);
    try {
        UstawPorzadekListy(kolumnaSortowania_);
    } catch (...) {
    }
    OdswiezListe();
    for (int i = 0; i < n.size(); ++i) model_->setHeaderData(i, Qt::Horizontal, n[i]);
    model_->ustawKolumny({{QStringLiteral("Rachunek"), n[0]}, {QStringLiteral("Saldo"), n[1]},
                          {QStringLiteral("Waluta"), n[2]}, {QStringLiteral("Modul"), n[3]},
                          {QStringLiteral("Identyfikator"), n[4]}});
    PokazBiezacyWiersz(*siatka_, *model_);
    siatka_->setEnabled(true);
}

// Returns true when the key is used up here and false when the focused control should still get
// it.
bool frmListaRachunkow::klawisz(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F3:
        txtIdentyfikator_->selectAll();
        txtIdentyfikator_->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter after a search only moves to the grid; a second Enter then opens the found
        // account.
        if (txtIdentyfikator_->hasFocus()) {
            siatka_->setFocus();
            return true;
        }
        // Without this, Enter on, say, the focused Historia button would open the account card
        // instead.
        if (qobject_cast<QPushButton*>(QApplication::focusWidget())) return false;   // the focused button
        cmdEdit_Click();
        return true;
    case Qt::Key_Delete:
        cmdDelete_Click();
        return false;   // the box receives the key as well
    case Qt::Key_Escape:
        reject();
        return true;
    default: break;
    }
    // Keys not handled above may be row movements; they move the recordset first, and the grid
    // then follows it.
    if (const auto ruch = RuchKlawisza(e)) {
        zObsluga(kTytul, [&] { PrzesunWiersz(rs_, *ruch); });
        PokazBiezacyWiersz(*siatka_, *model_);
        pokazWiersz();
        return true;
    }
    return false;
}

void frmListaRachunkow::cmdEdit_Click() {
    if (brakRachunkow()) return;
    frmRachunek karta(this);
    PokazModalnie(karta);
    // Lets the events left by the closed card run before the grid and fields are read again.
    QCoreApplication::processEvents();
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
}

void frmListaRachunkow::cmdHistoria_Click() {
    if (brakRachunkow()) return;
    zObsluga(kTytul + QStringLiteral(" cmdHistoria"), [&] { PokazHistorie(this); });
    PokazBiezacyWiersz(*siatka_, *model_);
}

// Needs right 1, a current row and an explicit Tak; any other answer leaves the account alone.
void frmListaRachunkow::cmdDelete_Click() {
    if (!Mamprawo(1, true)) return;
    if (pusta() || rs_.Bof() || rs_.Eof()) return;
    const QString rachunek = rs_.tekst(QStringLiteral("Rachunek"));
    if (MsgBox(QStringLiteral("Usunąć rachunek \n") + rachunek, Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    // Both the account and its number are read before the deletion, while the row still exists.
    const qint64 nrRach = rs_.liczba(QStringLiteral("NrRach"));
    // A large history goes in portions for a while: the busy cursor until the last one. The
    // list is read again also after a failure there: the account's row is gone by then.
    zObsluga(kTytul, [&] {
        // Lives only inside the lambda, so the busy cursor ends before an error from the deletion
        // is handled, and before the list is read again.
        KlepsydraWZakresie klepsydra;
        UsunRachunek(db::Env().dbBaza(), rachunek, nrRach);
    });
    OdswiezListe();
}

void frmListaRachunkow::cmdOperatorzy_Click() {
    if (brakRachunkow()) return;
    // The operators are queried by NrRach, so a row without one has nothing to ask for and the
    // command ends silently.
    if (!Mamprawo(1, true) || rs_.jestNull(QStringLiteral("NrRach"))) return;
    zObsluga(kTytul + QStringLiteral(" cmdOperatorzy"), [&] {
        UzupelnijRachunkiDostepne();
        auto& env = db::Env();
        // The recordset is shared and may have been left open for another account.
        if (env.rsdatOperatorzyRachunku().otwarty()) env.rsdatOperatorzyRachunku().Close();
        env.datOperatorzyRachunku(QString::number(rs_.liczba(QStringLiteral("NrRach"))));
        // The function gets no arguments: it finds the account's operators in the recordset opened
        // just above. That is closed on the next line, so the function has to be done with it when
        // it returns.
        if (Uslugi().OperatorzyRachunku) Uslugi().OperatorzyRachunku();
        env.rsdatOperatorzyRachunku().Close();
    });
}

void frmListaRachunkow::cmdZapisz_Click() {
    if (pusta()) return;
    if (MsgBox(QStringLiteral("Zapisać rachunki do pliku?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    const QString plik = dialogs().zapiszPlik(QString(), QDir::home().filePath(QStringLiteral("rachunki.txt")),
                                              QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie (*.*)"));
    // An empty path means that the file dialog was cancelled.
    if (plik.isEmpty()) return;
    // The export works on rs_ itself, hence the grid and fields are set again from it below.
    zObsluga(kTytul, [&] { ZapiszListeRachunkow(rs_, plik, G().NazwaBanku1); });
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
}

void frmListaRachunkow::cmdWyciagi_Click() {
    if (pusta() || rs_.Bof() || rs_.Eof()) return;
    // Passes WszystkieRachunki rather than the current account, although a current row is still
    // required to get here.
    EksportujHistorie(this, WszystkieRachunki);
}

// A text narrows the rows already read; an empty one removes the narrowing and runs the query
// again. G() carries the question and the answer, so its previous texts are saved first and put
// back at the end.
void frmListaRachunkow::cmdFiltr_Click() {
    auto& g = G();
    const QString tytul = g.TytulDialogu, tekst = g.TekstDialogu;
    db::Zakladka byl;
    if (!pusta() && !rs_.Bof() && !rs_.Eof()) {
        // Offers the current account's identifier as the starting text, so the user can shorten it
        // to the wanted beginning.
        g.TekstDialogu = rs_.tekst(QStringLiteral("Identyfikator"));
        byl = rs_.Bookmark();
    }
    g.TytulDialogu = QStringLiteral("Podaj początek identyfikatora");
    {
        frmPytanie d(this);
        PokazModalnie(d);
    }
    // Spaces alone count as empty, so they remove the narrowing.
    const QString odpowiedz = g.TekstDialogu.trimmed();
    zObsluga(kTytul, [&] {
        if (!odpowiedz.isEmpty()) {
            // Remembered so that a later sort or deletion, which reopens the list, keeps the same
            // narrowing.
            zawezenie_ = odpowiedz;
            FiltrListy{tylkoJawne_, zawezenie_}.zastosuj(rs_);
            model_->odswiez();
        } else {
            zawezenie_.clear();
            OdswiezListe();
            // Returns to the row current before the question. The bookmark is invalid if there was
            // none, and may fail on the reopened recordset; then the first row, set by
            // OdswiezListe(), stays.
            if (byl.isValid() && !pusta()) {
                try {
                    rs_.setBookmark(byl);
                } catch (...) {
                }
            }
        }
    });
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
    g.TytulDialogu = tytul;
    g.TekstDialogu = tekst;
}

void frmListaRachunkow::mnuRachunki_Click(bool zOpisem) {
    if (MsgBox(QStringLiteral("Drukować listę rachunków ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    // Tested again at the moment of the call, since calling an empty std::function throws.
    if (Uslugi().DrukujListeRachunkow) Uslugi().DrukujListeRachunkow(zOpisem);
}

void frmListaRachunkow::mnuOperacjeAll_Click() {
    if (pusta() || rs_.Bof() || rs_.Eof()) return;
    auto& g = G();
    g.TytulDialogu = QStringLiteral("Podaj zakres dat");
    // Proposes yesterday and today: on 10 March the range starts as 9 to 10 March. The dialog
    // works on these same globals, which are read back below.
    g.DataDo = Dzis();
    g.DataOd = Dzis().addDays(-1);
    {
        frmPodajZakresDat d(this);
        PokazModalnie(d);
    }
    if (g.TekstDialogu.isEmpty()) return;
    zObsluga(kTytul + QStringLiteral(" mnuOperacjeAll"), [&] {
        // Zero means that nothing was found in the range, so the user gets a message naming the
        // dates.
        if (DrukujOperacjeOkresu(rs_, g.DataOd, g.DataDo) == 0) PowiedzBrakHistorii(g.DataOd, g.DataDo);
    });
    PokazBiezacyWiersz(*siatka_, *model_);
}

void frmListaRachunkow::WszystkieWyciagi(bool wedlugKwoty) {
    if (pusta()) return;
    auto& g = G();
    // Goes in as the dialog's prompt and is read afterwards as the answer, where empty ends the
    // command; the chosen date itself comes back in DataOd.
    g.TekstDialogu = QStringLiteral("Data wyciągu");
    {
        frmPodajDate d(this);
        PokazModalnie(d);
    }
    if (g.TekstDialogu.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The namespace has to be written out: this method has the same name and hides the free
    // function, so the unqualified call would not match its three arguments.
    zObsluga(kTytul + QStringLiteral(" WszystkieWyciagi"), [&] { rachunki::WszystkieWyciagi(rs_, g.DataOd, wedlugKwoty); });
    // Pairs with the cursor set above; Qt stacks override cursors, so each one set needs one
    // restore.
    QApplication::restoreOverrideCursor();
    PokazBiezacyWiersz(*siatka_, *model_);
}

// The type is stored before the call, so code run by the function can read it from TypPliku() as
// well as from the argument.
void frmListaRachunkow::plik(const QString& typ) {
    TypPliku() = typ;
    if (Uslugi().WyciagiWszystkich) zObsluga(kTytul, [&] { Uslugi().WyciagiWszystkich(typ); });
}

} // namespace klient::rachunki
