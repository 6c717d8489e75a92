/*
 * Lets the user choose a pattern set and edit its persons and combinations. mnuAutoryzacje opens
 * the chooser, frmAutoryzacje, which keeps the sets in lista_ in the same order as its grid rows
 * and opens frmDostepneAutoryzacje for the selected one. The editor reads its set into a recordset
 * whose current row is the person the buttons act on; changes go through functions taking the
 * connection, and the recordset is then queried again. Set number 0 is the general one, and only
 * there does the editor show its buttons for persons and files. The account chooser and the
 * printout are callbacks that must be installed beforehand.
 */
#include "authorization/formy/frmAutoryzacje.h"

#include "authorization/BrakAutoryzacji.h"
#include "authorization/formy/Polecenia.h"

#include "authorization/PinAutoryzacji.h"
#include "authorization/PlikPin.h"
#include "authorization/PlikiWzorcow.h"
#include "authorization/WzorceAutoryzacji.h"
#include "authorization/formy/frmDaneOsobyAutoryzujacej.h"
#include "authorization/formy/frmZmianaHaslaAutoryzacji.h"
#include "common/Uprawnienia.h"
#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/Modalne.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace klient::autoryzacja {

namespace {

// A function-local static is built at first use, so the callback can be installed at any point of
// start-up. Until then it is an empty std::function, which tests false.
WyborRachunku& wyborRachunku() {
    static WyborRachunku w;
    return w;
}

WydrukWzorcow& wydrukWzorcow() {
    static WydrukWzorcow w;
    return w;
}

QPushButton* przycisk(QWidget* d, const char* nazwa, const QString& tekst, QHBoxLayout* l) {
    auto* b = autoryzacja::przycisk(d, nazwa, tekst);
    // In a QDialog a push button is autoDefault, so Enter would press whichever one has the focus.
    // With this off, Enter goes to the button given setDefault.
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
}

bool pytanie(const QString& tekst) { return MsgBox(tekst, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak; }

} // namespace

void ustawWyborRachunku(WyborRachunku wybor) { wyborRachunku() = std::move(wybor); }
void ustawWydrukWzorcow(WydrukWzorcow wydruk) { wydrukWzorcow() = std::move(wydruk); }

// --- The choice of the set ---------------------------------------------------------------

frmAutoryzacje::frmAutoryzacje(db::Polaczenie& p, QWidget* rodzic) : QDialog(rodzic), p_(p) {
    setObjectName(QStringLiteral("frmAutoryzacje"));
    setWindowTitle(QStringLiteral("Wybierz "));
    DataGrid1_ = new QTableWidget(0, 2, this);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->setHorizontalHeaderLabels({QStringLiteral("Rachunek"), QStringLiteral("Opis")});
    DataGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1_->horizontalHeader()->setStretchLastSection(true);
    formy::KlawiszeSiatki(*DataGrid1_);
    auto* przyciski = new QHBoxLayout;
    auto* dodaj = przycisk(this, "cmdDodajRachunek", QStringLiteral("&Dodaj rachunek"), przyciski);
    auto* usun = przycisk(this, "cmdUsunRachunek", QStringLiteral("&Usuń rachunek"), przyciski);
    przyciski->addStretch();
    auto* ok = przycisk(this, "OKButton", QStringLiteral("OK"), przyciski);
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "CancelButton", QStringLiteral("Anuluj"), przyciski);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(DataGrid1_, 1);
    uklad->addLayout(przyciski);
    connect(dodaj, &QPushButton::clicked, this, &frmAutoryzacje::cmdDodajRachunek_Click);
    connect(usun, &QPushButton::clicked, this, &frmAutoryzacje::cmdUsunRachunek_Click);
    connect(ok, &QPushButton::clicked, this, &frmAutoryzacje::OKButton_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    // With no accounts the sets are not read and lista_ stays empty. The window can still be
    // shown, but biezacy() then gives -1, so OK and the removal do nothing.
    if (p_.wartosc(QStringLiteral("SELECT COUNT(*) FROM Rachunki")).toLongLong() == 0) {
        MsgBox(QStringLiteral("Brak rachunków"), Przyciski::OK, Ikona::Stop);
        return;
    }
    // The command that opens this window turned the hourglass on; it goes off here, before the
    // user starts to work.
    KursorNormalny();
    lista_ = UporzadkujZestawy(p_);
    pokazListe(0);
}

// Rebuilds the whole grid from lista_, so row i is always lista_[i]; biezacy() relies on that.
// Call it after every change of lista_.
void frmAutoryzacje::pokazListe(int wiersz) {
    DataGrid1_->setRowCount(static_cast<int>(lista_.size()));
    for (int i = 0; i < static_cast<int>(lista_.size()); ++i) {
        const QString teksty[] = {lista_[i].Nazwa, lista_[i].Opis};
        for (int k = 0; k < 2; ++k) {
            // A text the window is too narrow for is shortened in its cell, whole in its tooltip.
            auto* komorka = new QTableWidgetItem(teksty[k]);
            komorka->setToolTip(teksty[k]);
            DataGrid1_->setItem(i, k, komorka);
        }
    }
    // The account column shows the whole number (what tells one set from another) and the
    // general set's caption; the window asks for the room.
    DataGrid1_->resizeColumnToContents(0);
    const int opis = DataGrid1_->fontMetrics().averageCharWidth() * 16;
    DataGrid1_->setMinimumWidth(DataGrid1_->verticalHeader()->sizeHint().width() + DataGrid1_->columnWidth(0) + opis +
                                2 * DataGrid1_->frameWidth() + DataGrid1_->verticalScrollBar()->sizeHint().width());
    // The clamp keeps the selection valid after a removal: with three sets and the last one (row
    // 2) removed, two remain and row 2 becomes row 1. An empty list must be skipped, as the upper
    // bound would be -1.
    if (!lista_.empty()) DataGrid1_->selectRow(std::clamp(wiersz, 0, static_cast<int>(lista_.size()) - 1));
    DataGrid1_->setFocus();
}

// Gives an index that is valid in lista_, or -1 when no row is current; callers must test it
// before indexing.
int frmAutoryzacje::biezacy() const {
    const int w = DataGrid1_->currentRow();
    return w >= 0 && w < static_cast<int>(lista_.size()) ? w : -1;
}

void frmAutoryzacje::cmdDodajRachunek_Click() {
    if (!wyborRachunku()) return;
    const auto wybrany = wyborRachunku()(this);
    // Two ways to stop: a cancelled chooser gives nullopt, and an account without a number is
    // refused as well.
    if (!wybrany || wybrany->first.isEmpty()) return;
    zObsluga(windowTitle() + QStringLiteral(" cmdDodajRachunek_Click"), [&] {
        if (p_.wartosc(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje")).toLongLong() == 0) return;
        // An account may have one set only, so its internal number is looked for in the table
        // before the user is asked to confirm.
        if (p_.wartosc(QStringLiteral("SELECT COUNT(*) FROM Autoryzacje WHERE NrRach = ?"), {wybrany->second}).toLongLong() > 0) {
            MsgBox(QStringLiteral("Rachunek już jest na liście"), Przyciski::OK, Ikona::Informacja);
            return;
        }
        const QString nazwa = RachunekDoWyswietlenia(wybrany->first);
        if (!pytanie(QStringLiteral("Czy napewno chcesz stworzyć oddzielny wzór autoryzacji dla rachunku\r\n") + nazwa)) return;
        if (!DodajZestawRachunku(p_, wybrany->second, nazwa)) return;
        // Several Rachunki rows may share one NrRach; the sort makes the description the
        // alphabetically first Identyfikator rather than an arbitrary one.
        const QString opis = p_.wartosc(QStringLiteral("SELECT Identyfikator FROM Rachunki WHERE NrRach = ? ORDER BY Identyfikator LIMIT 1"),
                                        {wybrany->second}).toString().trimmed();
        // The new set goes to the end of lista_ without a new read of the table, and its row is
        // selected.
        lista_.push_back({nazwa, opis, wybrany->second});
        pokazListe(static_cast<int>(lista_.size()) - 1);
    });
}

void frmAutoryzacje::cmdUsunRachunek_Click() {
    const int w = biezacy();
    if (w < 0) return;
    // The general set has number 0 and must stay; this test comes before the question so that the
    // user is not asked in vain.
    if (lista_[w].NrRach == 0) {
        MsgBox(QStringLiteral("Nie możesz usunąć ogólnego wzorca autoryzacji"), Przyciski::OK, Ikona::Stop);
        return;
    }
    if (!pytanie(QStringLiteral("Czy napewno usunąć wzorce autoryzacji dla rachunku\r\n") + lista_[w].Nazwa)) return;
    zObsluga(windowTitle() + QStringLiteral(" cmdUsunRachunek_Click"), [&] {
        // The table comes first: if the removal throws, the erase is skipped and the list still
        // shows the set. The name is read from lista_[w] here, so the erase must follow.
        UsunZestawRachunku(p_, lista_[w].NrRach, lista_[w].Nazwa);
        lista_.erase(lista_.begin() + w);
        pokazListe(w);
    });
}

void frmAutoryzacje::OKButton_Click() {
    const int w = biezacy();
    if (w < 0) return;
    // The choice is put in the global state before the editor opens, and it stays there after the
    // editor is closed.
    G().WybranyNrRach = lista_[w].NrRach;
    G().WybranyRachunek = lista_[w].Nazwa;
    zObsluga(windowTitle() + QStringLiteral(" OKButton_Click"), [&] {
        // This has to run before the editor is constructed, because the editor's constructor
        // already queries the set's rows.
        UzupelnijZestawPoNazwie(p_, lista_[w].NrRach);
        frmDostepneAutoryzacje edytor(p_, lista_[w].NrRach, lista_[w].Nazwa, this);
        formy::PokazModalnie(edytor);
    });
}

// --- The editor of one set -----------------------------------------------------------------

frmDostepneAutoryzacje::frmDostepneAutoryzacje(db::Polaczenie& p, qint64 nrRach, const QString& nazwa, QWidget* rodzic)
    : QDialog(rodzic), p_(p), nrRach_(nrRach) {
    setObjectName(QStringLiteral("frmDostepneAutoryzacje"));
    setWindowTitle(QStringLiteral("Wzorce autoryzacji przelewów"));
    QString sql = QStringLiteral("SELECT Numer, Nazwa");
    std::vector<db::RecordsetModel::Kolumna> kolumny{{QStringLiteral("Numer"), QStringLiteral("Numer")},
                                                     {QStringLiteral("Nazwa"), QStringLiteral("Nazwa")}};
    // A person in a combination shows as "X", a superior person as "T"; false and null blank.
    const auto znak = [](const QString& z) {
        // The mark is captured by value because the returned function outlives this call: the
        // model keeps using it to turn cell texts into marks.
        return [z](const QString& tekst) { return tekst == QLatin1String("Tak") ? z : QString(); };
    };
    for (int k = 1; k <= LiczbaKombinacji; ++k) {
        sql += QStringLiteral(", K%1").arg(k);
        kolumny.push_back({QStringLiteral("K%1").arg(k), QString::number(k), znak(QStringLiteral("X"))});
    }
    kolumny.push_back({QStringLiteral("Drugi"), QStringLiteral("N"), znak(QStringLiteral("T"))});
    rs_ = std::make_unique<db::Recordset>(QStringLiteral("datAutoryzacje"));
    rs_->Open(p_, sql + QStringLiteral(", Drugi FROM Autoryzacje WHERE NrRach = ? ORDER BY Numer"), {nrRach_}, true);
    // The model refers to the recordset, so the recordset must outlive it; rs_ is declared before
    // model_ and is therefore destroyed after it. The Qt parent does not delete the model twice,
    // since the unique_ptr goes first and a deleted child leaves its parent's list.
    model_ = std::make_unique<db::RecordsetModel>(*rs_, this);
    model_->ustawKolumny(kolumny);

    auto* rachunek = new QLineEdit(nazwa, this);
    rachunek->setObjectName(QStringLiteral("txtRachunek"));
    rachunek->setReadOnly(true);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Wybrany rachunek:"), this));
    gora->addWidget(rachunek, 1);
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    auto* przyciski = new QHBoxLayout;
    const bool ogolny = nrRach_ == 0;
    // One row for each button: object name, caption, handler and whether an account's own set
    // shows it too. A null handler means that the button closes the window with accept.
    struct P { const char* nazwa; const char* tekst; void (frmDostepneAutoryzacje::*f)(); bool zawsze; };
    const P lista[] = {{"cmdPozyskaj", "&Pozyskaj", &frmDostepneAutoryzacje::mnuWczytajWzorce_Click, false},
                       {"cmdNowy", "&Nowy", &frmDostepneAutoryzacje::cmdNowy_Click, false},
                       {"cmdEdycja", "&Edycja", &frmDostepneAutoryzacje::cmdEdycja_Click, false},
                       {"cmdUsun", "&Usuń", &frmDostepneAutoryzacje::cmdUsun_Click, false},
                       {"cmdKopiuj", "&Kopiuj", &frmDostepneAutoryzacje::cmdKopiuj_Click, false},
                       {"cmdZmianaHasla", "Zmiana &hasła", &frmDostepneAutoryzacje::cmdZmianaHasla_Click, false},
                       {"cmdDrukuj", "&Drukuj", &frmDostepneAutoryzacje::cmdDrukuj_Click, true},
                       {"cmdOK", "&OK", nullptr, true}};
    for (const P& b : lista) {
        auto* k = przycisk(this, b.nazwa, QString::fromUtf8(b.tekst), przyciski);
        // An account's own set shows just the print and OK buttons; persons are added, edited and
        // removed in the general set. Combinations can still be changed by double-click in either.
        k->setVisible(b.zawsze || ogolny);
        if (b.f) connect(k, &QPushButton::clicked, this, b.f);
        else connect(k, &QPushButton::clicked, this, &QDialog::accept);
        // Enter loads a pattern file in the general set and closes the window in the others, where
        // that button is hidden.
        if (ogolny && qstrcmp(b.nazwa, "cmdPozyskaj") == 0) k->setDefault(true);
        if (!ogolny && !b.f) k->setDefault(true);
    }
    // Tested once, while the window is built, so a printout installed later enables the button
    // only in the next window.
    findChild<QPushButton*>(QStringLiteral("cmdDrukuj"))->setEnabled(bool(wydrukWzorcow()));
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(DataGrid1_, 1);
    uklad->addLayout(przyciski);
    formy::DzialanieSiatki(*DataGrid1_, [this](const QModelIndex& i) { DataGrid1_DblClick(i.column()); },
                           formy::Zaznaczenie::Komorka);
    KursorNormalny();
    // The recordset is put on a row first, then the grid is made to show it; the handlers read the
    // recordset's row.
    if (rs_->RecordCount() > 0) rs_->MoveFirst();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
}

// Defined here because the header only forward-declares Recordset and RecordsetModel, and
// unique_ptr needs the complete types to delete them.
frmDostepneAutoryzacje::~frmDostepneAutoryzacje() = default;

// Returns 0 for "no person", when the set is empty or the recordset stands outside its rows.
// Callers treat 0 as a reason to stop, so a person's Numer must not be 0.
int frmDostepneAutoryzacje::numerBiezacego() const {
    if (rs_->RecordCount() == 0 || rs_->Bof() || rs_->Eof()) return 0;
    return static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
}

void frmDostepneAutoryzacje::OdswiezListe() {
    // The number is noted before Requery, as the position may not survive it. If that person is
    // gone, or there was none, the first row becomes current.
    const int numer = numerBiezacego();
    rs_->Requery();
    if (!rs_->Find(QStringLiteral("Numer = ?"), {numer}) && rs_->RecordCount() > 0) rs_->MoveFirst();
    model_->odswiez();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
}

void frmDostepneAutoryzacje::DataGrid1_DblClick(int kolumna) {
    // The command that leads here asked for right 16; changing a cell needs right 1 as well.
    if (!Mamprawo(1, true)) return;
    const int numer = numerBiezacego();
    if (numer == 0) return;
    zObsluga(windowTitle(), [&] {
        auto potwierdz = [] { return pytanie(QStringLiteral("Zapisać zmianę ?")); };
        bool zmiana = false;
        // Grid columns are turned into combination numbers by subtracting 1: column 2 is
        // combination 1, column 21 is combination 20. Columns 0 and 1, the number and the name,
        // match neither branch and change nothing.
        if (kolumna >= 2 && kolumna <= 21) zmiana = ZmienKombinacje(p_, nrRach_, numer, kolumna - 1, potwierdz);
        else if (kolumna == 22) zmiana = ZmienDrugiego(p_, nrRach_, numer, potwierdz);
        // The question is asked inside the change functions through potwierdz; the list is read
        // again only when they report a change.
        if (zmiana) OdswiezListe();
    });
}

void frmDostepneAutoryzacje::cmdDrukuj_Click() {
    if (!wydrukWzorcow()) return;
    if (!pytanie(QStringLiteral("Drukować tabelę autoryzacji ?"))) return;
    const QString rachunek = findChild<QLineEdit*>(QStringLiteral("txtRachunek"))->text();
    wydrukWzorcow()(p_, nrRach_, rachunek);
}

// An empty result means stop, and it is also what a missing right gives. A new person's file is
// chosen in a save dialog, an existing one's in an open dialog, both starting at pin.dat in
// KatalogAutoryzacji.
QString frmDostepneAutoryzacje::wybierzPlikPin(bool nowy) {
    if (!Mamprawo(1, true)) return QString();
    const QString start = QDir(G().KatalogAutoryzacji).filePath(QStringLiteral("pin.dat"));
    const QString filtr = QStringLiteral("Pliki z kluczem do autoryzacji (*.dat)");
    return nowy ? dialogs().zapiszPlik(QString(), start, filtr) : dialogs().otworzPlik(QString(), start, filtr);
}

void frmDostepneAutoryzacje::cmdNowy_Click() {
    if (!Mamprawo(1, true)) return;
    // The list keeps the focus after the add, on the new person's row once the PIN is set,
    // otherwise on the row it was on.
    const int poprzedni = numerBiezacego();
    int dodany = 0;
    // Each return below leaves just the lambda, so pokazOsobe at the end runs whatever happened.
    zObsluga(windowTitle() + QStringLiteral(" cmdNowy_Click"), [&] {
        const int numer = MiejsceNowejOsoby(p_);
        if (numer == 0) return;
        OdswiezListe();
        frmDaneOsobyAutoryzujacej dane(p_, numer, true, this);
        formy::PokazModalnie(dane);
        if (dane.nazwa().isEmpty()) return;
        // The name is written before the PIN is asked for, so a cancelled PIN has to take it back
        // by writing an empty name.
        UstawNazweOsoby(p_, numer, dane.nazwa());
        OdswiezListe();
        QString plik;
        if (G().TypAutoryzacji == 2) {
            plik = wybierzPlikPin(true);
            if (plik.isEmpty()) return;
        }
        const std::optional<QString> pin = PodajNowyPin(this, p_, numer, true);
        if (!pin) {
            UstawNazweOsoby(p_, numer, QString());
            OdswiezListe();
            return;
        }
        if (G().TypAutoryzacji == 2) ZapiszPinAutoryzacji(*pin, plik, plikpin::TrzyProby, numer);
        UstawPinOsoby(p_, numer, *pin, true);
        // Set last, so an earlier return or a throw leaves it 0. With person 3 current, a
        // cancelled PIN brings the list back to 3, while a finished add of person 6 moves it to 6.
        dodany = numer;
    });
    pokazOsobe(dodany ? dodany : poprzedni);
}

// Unlike OdswiezListe, which keeps the current person, this goes to the given number, falls back
// to the first row when it is not found, and gives the grid the focus.
void frmDostepneAutoryzacje::pokazOsobe(int numer) {
    rs_->Requery();
    if (!rs_->Find(QStringLiteral("Numer = ?"), {numer}) && rs_->RecordCount() > 0) rs_->MoveFirst();
    model_->odswiez();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    DataGrid1_->setFocus(Qt::OtherFocusReason);
}

void frmDostepneAutoryzacje::cmdEdycja_Click() {
    const int numer = numerBiezacego();
    // The number is tested first, so Nazwa is not read when there is no current row. A row with a
    // blank name is an unused place and cannot be edited.
    if (numer == 0 || rs_->tekst(QStringLiteral("Nazwa")).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Puste pole z nazwą"));
        return;
    }
    frmDaneOsobyAutoryzujacej dane(p_, numer, false, this);
    formy::PokazModalnie(dane);
    // The dialog's result is not looked at; the list is read again however it was closed.
    OdswiezListe();
}

void frmDostepneAutoryzacje::cmdUsun_Click() {
    if (!Mamprawo(1, true)) return;
    const int numer = numerBiezacego();
    // Number and name are copied before the question, and the removal uses the copied number. With
    // no current row or a blank name the command ends silently.
    const QString nazwa = numer ? rs_->tekst(QStringLiteral("Nazwa")).trimmed() : QString();
    if (nazwa.isEmpty()) return;
    if (!pytanie(QStringLiteral("Usunąć osobę autoryzującą przelewy\r") + nazwa)) return;
    zObsluga(windowTitle() + QStringLiteral(" cmdUsun_Click"), [&] {
        UsunOsobe(p_, numer);
        OdswiezListe();
    });
}

void frmDostepneAutoryzacje::cmdZmianaHasla_Click() {
    const int numer = numerBiezacego();
    if (numer == 0) return;
    QString plik;
    if (G().TypAutoryzacji == 2) {
        // With type 2 the PIN is also kept in a file, so the file is chosen first; giving up there
        // ends the command before a PIN is asked for.
        plik = wybierzPlikPin(false);
        if (plik.isEmpty()) return;
    }
    Klepsydra();
    const std::optional<QString> pin = PodajNowyPin(this, p_, numer, false);
    KursorNormalny();
    if (!pin) return;
    // The file is written before the table, and any answer other than "ok" stops here, so the
    // table keeps its old PIN when the file fails.
    if (G().TypAutoryzacji == 2 && ZapiszPinAutoryzacji(*pin, plik, plikpin::TrzyProby, numer) != QLatin1String("ok")) return;
    // The success message depends on zObsluga's result, so it is not shown when the table write
    // fails.
    if (zObsluga(windowTitle() + QStringLiteral(" cmdZmianaHasla_Click"), [&] { UstawPinOsoby(p_, numer, *pin, false); })) {
        OdswiezListe();
        MsgBox(QStringLiteral("Hasło zmienione"));
    }
}

void frmDostepneAutoryzacje::cmdKopiuj_Click() {
    if (!Mamprawo(1, true)) return;
    if (rs_->RecordCount() == 0) return;
    if (!pytanie(QStringLiteral("Zapisać wzorce autoryzacji do pliku?"))) return;
    // The suggested name is "w" and the client number: client 1234 gets w1234 in the home
    // directory.
    const QString nazwa = QStringLiteral("w") + QString::number(static_cast<qint64>(G().NumerKlienta));
    const QString plik = dialogs().zapiszPlik(QString(), QDir(QDir::homePath()).filePath(nazwa),
                                              QStringLiteral("Pliki z wzorcem autoryzacji (*.wzr)"));
    if (plik.isEmpty()) return;
    if (zObsluga(windowTitle() + QStringLiteral(" cmdKopiuj_Click "), [&] { ZapiszPlikiWzorcow(p_, plik); })) {
        if (rs_->RecordCount() > 0) rs_->MoveFirst();
        formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
        MsgBox(QStringLiteral("Plik z autoryzacjami zapisany"), Przyciski::OK, Ikona::Informacja);
    }
}

void frmDostepneAutoryzacje::mnuWczytajWzorce_Click() {
    if (!Mamprawo(1, true)) return;
    // Asked first because loading replaces the current table; refusing here leaves everything as
    // it was.
    if (!pytanie(QStringLiteral("Wczytanie wymaga usunięcie aktualnej tabeli autoryzacji\r\nKontynuować ?"))) return;
    const QString nazwa = QStringLiteral("w") + QString::number(static_cast<qint64>(G().NumerKlienta));
    // The file is chosen and read whole before anything of the table changes.
    const QString plik = dialogs().otworzPlik(
        QString(), QDir(QDir::homePath()).filePath(nazwa),
        QStringLiteral("Plik autoryzacji szczegółowej (*.wz2);;Pliki z wzorcem autoryzacji (*.wzr)"));
    if (plik.isEmpty()) return;
    if (zObsluga(windowTitle() + QStringLiteral(" cmdWczytajWzorce_Click "), [&] { WczytajPlikWzorcow(p_, plik); })) {
        OdswiezListe();
        // OdswiezListe would stay on the old person's number, but after a load that number may
        // belong to someone else, so the list starts from the top.
        if (rs_->RecordCount() > 0) rs_->MoveFirst();
        formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
        MsgBox(QStringLiteral("Plik z wzorcami autoryzacji wczytany"), Przyciski::OK, Ikona::Informacja);
    }
}

// With authorization off the answer is Nic; every later exit, even a refusal, answers Odnow. The
// warning reminds the user that a changed table must be copied and handed to the bank.
formy::PoPoleceniu mnuAutoryzacje(QWidget& okno) {
    QWidget* rodzic = &okno;
    if (!AutoryzacjaWlaczona()) return formy::PoPoleceniu::Nic;
    if (MsgBox(QStringLiteral("Uwaga po każdej zmianie musisz aktualną tabelę autoryzacji\nskopiować i przekazać do banku.\n\nKontynuować ?"),
               Przyciski::OKAnuluj, Ikona::Brak, QStringLiteral("Uwaga")) != Odpowiedz::OK)
        return formy::PoPoleceniu::Odnow;
    // The right comes before the window tidies the table.
    if (!Mamprawo(16, true)) return formy::PoPoleceniu::Odnow;
    Klepsydra();
    zObsluga(QStringLiteral("Wybierz "), [&] {
        frmAutoryzacje wybor(db::Env().dbBaza(), rodzic);
        formy::PokazModalnie(wybor);
    });
    KursorNormalny();
    return formy::PoPoleceniu::Odnow;
}

} // namespace klient::autoryzacja
