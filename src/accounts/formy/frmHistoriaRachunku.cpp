/*
 * Shows an account's booked operations for a period and lets the user filter, search, sum, export
 * and view them. It works on the shared set rsdatWyciagi, which is expected to be loaded before
 * the window is shown and which done() closes. The set's current row is the common state: commands
 * move or narrow the set, then bring the grid and the name fields back in step with it. A new
 * period is read by calling EkranNieodswiezany twice, first to detach the grid, then to query and
 * attach it again. Dialog questions and answers travel through the fields of G().
 */
#include "accounts/formy/frmHistoriaRachunku.h"

#include "accounts/FiltrHistorii.h"
#include "accounts/formy/Polecenia.h"
#include "accounts/PozyskajKontrahentow.h"
#include "accounts/SumyOkresu.h"
#include "accounts/SzukanieHistorii.h"
#include "accounts/formy/frmEdycjaOperacji.h"
#include "accounts/formy/frmWspolne.h"
#include "common/base/Clock.h"
#include "common/formy/Siatka.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;

// Registry of commands supplied from outside the window, keyed by menu item name. The static is
// built on first use, so registration does not depend on the order in which source files are
// initialised. Entries must be in place before the window is constructed, because that is when the
// menu items are enabled.
std::map<QString, frmHistoriaRachunku::Polecenie>& frmHistoriaRachunku::PoleceniaHistorii() {
    static std::map<QString, Polecenie> p;
    return p;
}

namespace {
// The printouts and statement files of other subsystems: menu, item name, caption.
struct Zewnetrzne {
    // The value 2 means the submenu "Plik &definiowany" inside "&Operacje".
    int menu;   // 0 "&Operacje", 1 "&Drukuj"
    const char* nazwa;
    const char* tekst;
};
// The order of rows is the order of items within a menu. `nazwa` serves both as the action's
// object name and as the key in PoleceniaHistorii(), so changing it here disconnects the command
// registered under the old name.
const Zewnetrzne kZewnetrzne[] = {
    {0, "mnuMT940", "Zapisz wyciąg Swift MT940"},
    {0, "mt940Miesiac", "Zapisz historię za wybrany miesiąć w formacie Swift MT940"},
    {0, "mnuSimp", "Zapisz plik SIMP (zestawienie płatności masowych)"},
    {0, "mnuSimp2", "Zapisz plik SIMP (tylko wpłaty)"},
    {0, "mnuSimpData", "Zapisz plik SIMP (wpłaty z datą obciążenia)"},
    {0, "mnuPrzecinkowy2", "Zapisz płarności masowe w formacie przecinkowym 2"},
    {0, "mnuOtago", "Zapisz plik z płatnościami masowymi w formacie OTAGO"},
    {0, "mnuVideotel", "Zapisz wyciąg Videotel (szeroki 2)"},
    {0, "mnuELIXIR", "Zapisz wyciąg w formacie pochodnym od  ELIXIR-O"},
    {0, "mnuELIXIR_MPS", "Zapisz wyciąg w formacie pochodnym od  ELIXIR-O (płatności masowe - wpłaty na rachunki wirtualne)"},
    {0, "mnuCSV", "Zapisz wyciąg w formacie csv"},
    {0, "mnuCSVzaOkres", "Zapisz &operacje z okna w formacie csv"},
    {0, "mnuCSVzaOkresMPS", "Zapisz operac&je z okna w formacie csv -  płatności masowe"},
    {0, "mnuCSVzaOkresMPSzPalka", "Zapisz operacj&e z okna w formacie csv - płatności masowe (podpola rozdzielone |)"},
    {2, "mnuZapiszDefiniowany", "&Zapisz"},
    {2, "mnuDefinicjaDefiniowanego", "&Definicja"},
    {1, "mnuDrukujHistorie", "&Historię rachunku"},
    {1, "mnuDrukujWyciag", "&Wyciąg za okres"},
    {1, "mnuWyc2", "Wyciąg &za okres drugi format"},
    {1, "mnuDrukujWyciag2", "Wyciąg z &podziałem WN, MA"},
    {1, "mnuWyciagNumer", "Wyciąg &numer"},
    {1, "mnuWyciagNumer2", "Wyciąg numer &drugi format"},
    {1, "mnuWyciagNumer2WedlugKwoty", "Wycią&g numer drugi format, kolejność według kwoty"},
    {1, "mnuStandard", "Wyciąg numer - standard "},
    {1, "mnuPDFzOperacjami", "Utworz PDF z potwierdzeniami operacji"},
    {1, "mnuOperacje", "&Operacje z okna"},
    {1, "mnuBiezace", "&Bieżące zestawienie operacji"},
    {1, "mnuOperacjeKasowe", "Wpłaty &kasowe"},
    {1, "mnuAutowyplaty", "Operacje autowypłat"},
};
} // namespace

frmHistoriaRachunku::frmHistoriaRachunku(QWidget* rodzic)
    : QDialog(rodzic), rs_(db::Env().rsdatWyciagi()), model_(std::make_unique<db::RecordsetModel>(rs_)),
      pola_(std::make_unique<Powiazania>()), szukanie_(std::make_unique<SzukanieHistorii>()) {
    setObjectName(QStringLiteral("frmHistoriaRachunku"));
    setWindowTitle(QStringLiteral("Historia rachunku"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Starts with the account current at opening; UstawFiltr passes the account in again before it
    // applies a filter.
    filtr_ = std::make_unique<FiltrOkna>(rs_, rachunek());
    model_->ustawKolumny({{QStringLiteral("Data_ksiegowania"), QStringLiteral("Data")},
                          {QStringLiteral("Przekroj"), QStringLiteral(" ")},
                          {QStringLiteral("Kwota"), QStringLiteral("Kwota")},
                          {QStringLiteral("Saldo"), QStringLiteral("Saldo po operacji")},
                          {QStringLiteral("Waluta"), QStringLiteral("Wal.")},
                          {QStringLiteral("Tytul_1"), QStringLiteral("Tytułem"), {}, true},
                          {QStringLiteral("Numer_wyc"), QStringLiteral("Wyc")}});
    auto* uklad = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    uklad->setMenuBar(menu);

    // The menu is the context object of the connection, so the handler is disconnected when the
    // menu is destroyed.
    auto dodaj = [](QMenu* m, const char* nazwa, const QString& tekst, auto f) {
        QAction* a = m->addAction(tekst);
        a->setObjectName(QLatin1String(nazwa));
        QObject::connect(a, &QAction::triggered, m, f);
        return a;
    };
    QMenu* operacje = menu->addMenu(QStringLiteral("&Operacje"));
    operacje->setObjectName(QStringLiteral("mnuOperacjeZOkna"));
    dodaj(operacje, "mnuEdycja", QStringLiteral("&Edycja"), [this] { mnuEdycja_Click(); });
    dodaj(operacje, "mnuZapisz", QStringLiteral("Za&pisz"), [this] { mnuZapisz_Click(); });
    QMenu* drukuj = menu->addMenu(QStringLiteral("&Drukuj"));
    drukuj->setObjectName(QStringLiteral("mnuDrukuj"));
    QMenu* definiowany = nullptr;
    for (const auto& z : kZewnetrzne) {
        QMenu* m = z.menu == 1 ? drukuj : operacje;
        if (z.menu == 2) {
            // The submenu is made when the first row that needs it comes up, so its place in
            // "&Operacje" follows from the table.
            if (!definiowany) {
                definiowany = operacje->addMenu(QStringLiteral("Plik &definiowany"));
                definiowany->setObjectName(QStringLiteral("mnuDef"));
            }
            m = definiowany;
        }
        const QString nazwa = QLatin1String(z.nazwa);
        // The name is captured by value and looked up at the click, so a command replaced in the
        // registry after the window opened is the one that runs.
        QAction* a = dodaj(m, z.nazwa, QString::fromUtf8(z.tekst), [this, nazwa] {
            const auto it = PoleceniaHistorii().find(nazwa);
            if (it != PoleceniaHistorii().end()) zObsluga(windowTitle(), [&] { it->second(*this); });
        });
        // Decided once: a command registered while the window is open stays greyed out until the
        // window is opened again.
        a->setEnabled(PoleceniaHistorii().count(nazwa) > 0);
    }
    operacje->addSeparator();
    dodaj(operacje, "mnuPozyskajKontrahentow", QStringLiteral("&Pozyskaj kontrahentów"),
          [this] { mnuPozyskajKontrahentow_Click(); });

    QMenu* filtr = menu->addMenu(QStringLiteral("&Filtr"));
    filtr->setObjectName(QStringLiteral("mnuFiltr"));
    // `indeks` is both the filter number given to UstawFiltr and the slot in filtry_. It differs
    // from the place in the menu: "&Za okres" is the sixth item but has number 3.
    struct F {
        const char* nazwa;
        const char* tekst;
        int indeks;
    } const filtry[] = {{"mnuFiltrALL", "&Operacje wszystkie", 0},     {"mnuFiltrWN", "Operacje &WN", 1},
                        {"mnuFiltrMA", "Operacje &MA", 2},              {"mnuFiltrZRachunku", "Operacje z &rachunku", 4},
                        {"mnuFiltrNaRachunek", "Operacje na r&achunek", 7}, {"mnuFiltrZaOkres", "&Za okres", 3},
                        {"mnuFiltrPrzelewyDo", "P&rzelewy do", 6},       {"mnuFiltrPrzelewyOd", "&Przelewy od ", 5},
                        {"mnuFiltrKwota", "&Kwota", 8}};
    for (const auto& f : filtry) {
        const int i = f.indeks;
        QAction* a = dodaj(filtr, f.nazwa, QString::fromUtf8(f.tekst), [this, i] {
            QAction* a = filtry_[i];
            const bool mial = !a->isChecked();   // Qt has already flipped the mark
            // The mark follows the answer of UstawFiltr and not the click. Clicking an unticked
            // filter gives mial = false, and the tick stays only if true comes back. setChecked
            // does not emit triggered, so this handler is not entered again.
            a->setChecked(UstawFiltr(i, mial));
        });
        a->setCheckable(true);
        filtry_[i] = a;
    }
    // Matches the filter for all operations that is put on the set at the end of the constructor.
    filtry_[0]->setChecked(true);
    // The period filter is hidden and disabled, but its action still fills slot 3, so the
    // numbering stays whole.
    filtry_[3]->setVisible(false);
    filtry_[3]->setEnabled(false);

    QMenu* szukaj = menu->addMenu(QStringLiteral("Sz&ukaj"));
    szukaj->setObjectName(QStringLiteral("mnuSzukajGlowne"));
    const char* nazwySzukania[] = {"mnuSzukaj", "mnuSzukajKwote", "mnuSzukajTytul", "mnuSzukajNadawca"};
    const char* tekstySzukania[] = {"&Datę", "&Kwotę", "W polu &tytułem", "&Nadawca przelewu"};
    const Qt::Key klawisze[] = {Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8};
    for (int i = 0; i < 4; ++i) {
        // The position in these three arrays is the search number that mnuSzukaj expects: 0 date,
        // 1 amount, 2 title, 3 sender.
        QAction* a = dodaj(szukaj, nazwySzukania[i], QString::fromUtf8(tekstySzukania[i]), [this, i] { mnuSzukaj(i); });
        a->setShortcut(klawisze[i]);
        a->setShortcutContext(Qt::WindowShortcut);
        // Added to the dialog as well, so that the shortcut belongs to the window and not just to
        // the menu.
        addAction(a);
    }
    QAction* sumuj = menu->addAction(QStringLiteral("&Sumuj"));
    sumuj->setObjectName(QStringLiteral("mnuSumuj"));
    connect(sumuj, &QAction::triggered, this, [this] { mnuSumuj_Click(); });
    QAction* zamknij = menu->addAction(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("mnuZamknij"));
    connect(zamknij, &QAction::triggered, this, &QDialog::reject);

    auto* pasek = new QToolBar(this);
    pasek->setObjectName(QStringLiteral("tbToolBar"));
    pasek->addAction(QStringLiteral("Edycja"), this, [this] { mnuEdycja_Click(); });
    pasek->addAction(QStringLiteral("Zapisz"), this, [this] { mnuZapisz_Click(); });
    // Runs the same registered command as the menu item mnuDrukujHistorie and is enabled under the
    // same condition.
    QAction* drukujHistorie = pasek->addAction(QStringLiteral("Drukuj"), this, [this] {
        const auto it = PoleceniaHistorii().find(QStringLiteral("mnuDrukujHistorie"));
        if (it != PoleceniaHistorii().end()) zObsluga(windowTitle(), [&] { it->second(*this); });
    });
    drukujHistorie->setEnabled(PoleceniaHistorii().count(QStringLiteral("mnuDrukujHistorie")) > 0);
    pasek->addAction(QStringLiteral("Szukaj"), this, [this] { mnuSzukaj(0); });
    const QDate dzis = Dzis();
    // Both date boxes start with the range that PokazHistorie loads, 92 days back to today, so the
    // dates agree with the rows first shown. A change to one range needs the same change to the
    // other.
    DTPicker1_ = new QDateEdit(dzis.addDays(-92), this);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker1_->setCalendarPopup(true);
    DTPicker2_ = new QDateEdit(dzis, this);
    DTPicker2_->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker2_->setCalendarPopup(true);
    auto* odswiez = new QPushButton(QStringLiteral("&Odśwież"), this);
    odswiez->setObjectName(QStringLiteral("cmdOdswiez"));
    odswiez->setAutoDefault(false);
    odswiez->setDefault(true);   // Enter in a date box refreshes the list
    pasek->addWidget(DTPicker1_);
    pasek->addWidget(DTPicker2_);
    pasek->addWidget(odswiez);
    uklad->addWidget(pasek);
    connect(odswiez, &QPushButton::clicked, this, [this] { cmdOdswiez_Click(); });

    siatka_ = UtworzSiatke(this, *model_, QStringLiteral("DataGrid1"));
    uklad->addWidget(siatka_);
    auto* dol = new QHBoxLayout;
    auto* wn = new QGroupBox(QStringLiteral("Nazwa nadawcy"), this);
    auto* ma = new QGroupBox(QStringLiteral("Nazwa odbiorcy"), this);
    auto* uwn = new QVBoxLayout(wn);
    auto* uma = new QVBoxLayout(ma);
    for (int i = 0; i < 4; ++i) {
        auto* p = PoleTylkoDoOdczytu(wn, QStringLiteral("txtWN(%1)").arg(i));
        p->setEnabled(false);
        // Box numbers start at 0 and column numbers at 1: txtWN(0) shows Nazwa_nadawcy_1.
        pola_->dodaj(p, QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1));
        uwn->addWidget(p);
        auto* q = PoleTylkoDoOdczytu(ma, QStringLiteral("txtMA(%1)").arg(i));
        q->setEnabled(false);
        pola_->dodaj(q, QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1));
        uma->addWidget(q);
    }
    dol->addWidget(wn);
    dol->addWidget(ma);
    uklad->addLayout(dol);
    formy::DzialanieSiatki(*siatka_, [this] { mnuEdycja_Click(); });
    // When the model reports a new current row, the name fields below the grid are filled from it.
    connect(model_.get(), &db::RecordsetModel::biezacyWierszZmieniony, this, [this] { pokazWiersz(); });
    // The order of the tests matters: Enter in a date box has to be caught before the general
    // Enter case, which would open the record view instead.
    PodgladKlawiszy(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Enter in a date of the period refreshes the list, as "&Odśwież" does; in the list it
        // edits the row.
        if (enter && qobject_cast<QDateEdit*>(QApplication::focusWidget())) {
            // Goes through the button's click, so Enter and the mouse take the same path to
            // cmdOdswiez_Click.
            findChild<QPushButton*>(QStringLiteral("cmdOdswiez"))->click();
            return true;
        }
        // A focused button is left out, so that Enter still presses it.
        if (enter && !qobject_cast<QPushButton*>(QApplication::focusWidget())) {
            mnuEdycja_Click();
            return true;
        }
        return false;
    });

    // Load.
    try {
        rs_.setFilter(FiltrWszystkich);
    } catch (...) {
    }
    QApplication::restoreOverrideCursor();
    // Follows the filter, so that the model is refreshed from the narrowed set.
    model_->odswiez();
}

// Defined here, where the types held by the unique_ptr members are complete.
frmHistoriaRachunku::~frmHistoriaRachunku() = default;

QString frmHistoriaRachunku::rachunek() const {
    db::Recordset& r = db::Env().rsdatRachunki();
    // Without a current account the answer is an empty string, so callers need no check of their
    // own before asking.
    return r.otwarty() && !r.Bof() && !r.Eof() ? r.tekst(QStringLiteral("Rachunek")) : QString();
}

void frmHistoriaRachunku::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog gets a show event again whenever it is shown after being hidden; the jump to the
    // last row belongs to the first time only.
    if (aktywowane_) return;
    aktywowane_ = true;
    if (!rs_.otwarty()) {
        // Queued, so the dialog is closed from the event loop once this show event has been
        // handled.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (!rs_.Bof() && !rs_.Eof()) rs_.MoveLast();
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
    // The grid on its last operation; a period without operations has no cell to show the
    // focus in, so the period's first date gets it (Enter there reads the period again).
    if (model_->rowCount() > 0) siatka_->setFocus();
    else DTPicker1_->setFocus();
}

void frmHistoriaRachunku::done(int r) {
    // The steps have separate try blocks, so a failure in one does not keep the next from running,
    // and QDialog::done is reached in the end. The filter object is reset first, while the set is
    // still open.
    try {
        filtr_->UstawFiltr(FiltrWszystkie, false);
    } catch (...) {
    }
    try {
        rs_.clearFilter();
        rs_.Close();
    } catch (...) {
    }
    try {
        // This second set is not used elsewhere in the window's code, so it is closed only if
        // something else has opened it.
        if (db::Env().rsDatWyciagi2().otwarty()) db::Env().rsDatWyciagi2().Close();
    } catch (...) {
    }
    QDialog::done(r);
}

void frmHistoriaRachunku::pokazWiersz() { pola_->odswiez(rs_); }

void frmHistoriaRachunku::zaznaczFiltry() {
    // Slots 1 to 8 mirror the conditions held by filtr_, which is the source of truth; the menu
    // marks are just a copy of it. Slot 0, "all operations", has its own test because it is not a
    // condition like the others.
    for (int i = 1; i < 9; ++i)
        if (filtry_[i]) filtry_[i]->setChecked(filtr_->warunki().ustawiony(i));
    filtry_[0]->setChecked(filtr_->wszystkieZaznaczone());
    setWindowTitle(filtr_->tytul());
}

// Applies or removes one filter and answers whether its menu mark should be on. Whatever happens,
// the grid and the name fields are refreshed before it returns, because the filter may have
// changed which row is current.
bool frmHistoriaRachunku::UstawFiltr(int indeks, bool zaznaczony) {
    bool wynik = false;
    try {
        filtr_->ustawRachunek(rachunek());
        // The filter object asks for a value by calling back here. The proposal goes into
        // TekstDialogu, the dialog edits it there, and the same field is returned as the answer.
        wynik = filtr_->UstawFiltr(indeks, zaznaczony, [this](const QString& pytanie, const QString& propozycja) {
            auto& g = G();
            g.TytulDialogu = pytanie;
            g.TekstDialogu = propozycja;
            frmPytanie d(this);
            PokazModalnie(d);
            return g.TekstDialogu;
        });
        // Marks and title are redrawn except when "all" was requested and the answer was false;
        // then the caller sets the mark of slot 0 from the returned value.
        if (indeks != FiltrWszystkie || wynik) zaznaczFiltry();
    } catch (const std::exception& e) {
        // When applying the filter throws, `wynik` is still false, so the caller takes the mark
        // off the clicked item.
        MsgBox(opisBledu(e).opis);
    }
    model_->odswiez();
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
    return wynik;
}

// Two halves of one refresh. With `tak` true the filters are dropped, unless `zostawFiltr` is set,
// and the grid is detached and disabled; with false the period is read again and the grid
// attached. The first call must be followed by the second, or the grid stays empty and disabled.
// `zostawFiltr` has no effect in the second half.
void frmHistoriaRachunku::EkranNieodswiezany(bool tak, bool zostawFiltr) {
    if (tak) {
        if (!zostawFiltr) {
            try {
                filtry_[0]->setChecked(UstawFiltr(FiltrWszystkie, false));
            } catch (...) {
            }
        }
        // Without a model the grid cannot ask for rows while the set is closed and loaded again.
        siatka_->setModel(nullptr);
        siatka_->setEnabled(false);
        return;
    }
    // Errors of the query are swallowed here, so the code below still gives the grid its model and
    // enables it.
    try {
        if (rs_.otwarty()) rs_.Close();
        rs_.clearFilter();
        // Pending events run while the grid is detached, before the query starts.
        QCoreApplication::processEvents();
        db::Env().datWyciagi(db::Env().rsdatRachunki().liczba(QStringLiteral("NrRach")), DataISO(DTPicker1_->date()),
                             DataISO(DTPicker2_->date()));
    } catch (...) {
    }
    PowiazSiatke(*siatka_, *model_);
    siatka_->setEnabled(true);
    siatka_->setFocus();
    try {
        // An empty period has no last row to go to. The try also covers a set that the query above
        // failed to open.
        if (rs_.RecordCount() > 0) rs_.MoveLast();
    } catch (...) {
    }
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
}

void frmHistoriaRachunku::cmdOdswiez_Click() {
    // The second argument is false, so filters chosen by the user are removed by a refresh, and
    // the new period is shown whole.
    EkranNieodswiezany(true, false);
    EkranNieodswiezany(false, false);
}

void frmHistoriaRachunku::mnuEdycja_Click() {
    // Bof and Eof together mean a set without rows; a zero count gets the same message.
    if (!rs_.otwarty() || (rs_.Bof() && rs_.Eof()) || rs_.RecordCount() == 0) {
        MsgBox(QStringLiteral("Brak zapisów"), Przyciski::OK, Ikona::Brak, QStringLiteral("Uwaga"));
        return;
    }
    // A set that has rows but stands past either end is put on its last row, so that the view
    // opens on an operation.
    if (rs_.Bof() || rs_.Eof()) rs_.MoveLast();
    // The view steps through the window's own set under its filter; the grid follows afterwards.
    frmEdycjaOperacji widok(frmEdycjaOperacji::Rodzaj::Ksiegowana, rs_, this);
    PokazModalnie(widok);
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
}

void frmHistoriaRachunku::mnuZapisz_Click() {
    if (MsgBox(QStringLiteral("Zapisać historię do plików"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    // The export asks for its own range of dates, so the date boxes of this window do not limit
    // it.
    EksportujHistorie(this, db::Env().rsdatRachunki().liczba(QStringLiteral("NrRach")));
}

void frmHistoriaRachunku::mnuSumuj_Click() {
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    auto& g = G();
    g.DataDo = rs_.data(QStringLiteral("Data_ksiegowania"));
    // Proposes the 31 days before the current row's booking date: a row of 31 May gives 30 April
    // to 31 May. The user may change both dates, so they are read from G() again after the dialog.
    g.DataOd = g.DataDo.addDays(-31);
    g.TytulDialogu = QStringLiteral("Podaj zakres dat");
    {
        frmPodajZakresDat d(this);
        PokazModalnie(d);
    }
    if (g.TekstDialogu.isEmpty()) return;
    zObsluga(windowTitle() + QStringLiteral(" cmdSumuj "), [&] {
        const SumyOkresu s = SumujOkres(rs_, g.DataOd, g.DataDo);
        MsgBox(TekstSum(s, g.DataOd, g.DataDo));
    });
    // SumujOkres was given the live set, so the grid and fields are matched to its current row
    // again.
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
}

void frmHistoriaRachunku::mnuSzukaj(int ktore) {
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    auto& g = G();
    zObsluga(windowTitle(), [&] {
        if (ktore == 0) {
            // For the date search the prompt itself goes into TekstDialogu, not TytulDialogu. The
            // same field then tells whether a date was given: empty means no search.
            g.TekstDialogu = QStringLiteral("Podaj szukaną datę");
            g.DataOd = Dzis();
            frmPodajDate d(this);
            PokazModalnie(d);
            if (!g.TekstDialogu.isEmpty()) SzukanieHistorii::SzukajDaty(rs_, g.DataOd);
        } else if (ktore == 1) {
            g.TytulDialogu = QStringLiteral("Podaj szukaną kwotę");
            g.TekstDialogu = szukanie_->propozycjaKwoty(rs_);
            frmPytanie d(this);
            PokazModalnie(d);
            // The text is passed on without a test for empty, unlike the date search, so
            // SzukajKwoty has to cope with an empty answer; the same goes for SzukajFrazy below.
            szukanie_->SzukajKwoty(rs_, g.TekstDialogu);
        } else {
            const PoleFrazy pole = ktore == 2 ? PoleFrazy::Tytul : PoleFrazy::Nadawca;
            g.TytulDialogu = SzukanieHistorii::tytulDialogu(pole);
            // Title and sender searches share one remembered phrase, so text kept from one is
            // proposed in the other.
            g.TekstDialogu = szukanie_->SzukanaFraza;
            frmPytanie d(this);
            PokazModalnie(d);
            szukanie_->SzukajFrazy(rs_, pole, g.TekstDialogu);
        }
    });
    PokazBiezacyWiersz(*siatka_, *model_);
    pokazWiersz();
}

void frmHistoriaRachunku::mnuPozyskajKontrahentow_Click() {
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    zObsluga(windowTitle() + QStringLiteral(" mnuPozyskajKontrahentow"), [&] {
        // Works on the window's own set as it is filtered at the moment; the number shown is the
        // one this call returns.
        const int ile = PozyskajKontrahentow(rs_, db::Env().dbBaza());
        MsgBox(QStringLiteral("Pozyskano ") + QString::number(ile) + QStringLiteral(" kontrahentów"));
    });
    PokazBiezacyWiersz(*siatka_, *model_);
}

} // namespace klient::rachunki
