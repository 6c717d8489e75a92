/*
 * Shows the transfers of one view, the queue to be sent or the archive, in a grid over the shared
 * result set rsdatPrzelewy, and offers commands on them. The constructor copies the mode from the
 * globals and builds the query zapytanie_, the widgets and the menu; the first show then limits
 * the rows and picks the opening one. Menu, toolbar and most keys meet in named QAction objects
 * that run through polecenie. Filters, sorting, grouping and package changes alter zapytanie_ and
 * take effect through mnuRefresh_Click. Nested dialogs exchange values with the window through the
 * globals.
 */
#include "transfers/formy/frmListaPrzelewow.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/MaskaRachunku.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "transfers/EdycjaZListy.h"
#include "transfers/OperacjeArchiwalne.h"
#include "transfers/Podpisy.h"
#include "transfers/PrzelewyDoPliku.h"
#include "pdf/Potwierdzenia.h"
#include "common/formy/Siatka.h"
#include "transfers/SumyListy.h"
#include "transfers/UsuwaniePrzelewow.h"
#include "transfers/ZapisListy.h"
#include "transfers/Zaznaczanie.h"
#include "transfers/formy/frmIleDrukowacPrzelewow.h"
#include "transfers/formy/frmListaPaczek.h"
#include "transfers/formy/frmWykazWzorcow.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace klient::przelewy {

namespace {

// Both caption tables are indexed by grid column and must keep the order of `pola` in
// ustawKolumny; the second is used as soon as a header sort is on.
const char* const Naglowki[] = {"Wyslij", "Data", "Auto.", "Kontrahent", "Kontrahent cd.", "Kwota", "Wal.", "Pacz."};
const char* const NaglowkiPoSortowaniu[] = {"Wyslij", "Data", "Auto", "Kontrahent", "Kontrahent cd.", "Kwota", "Wal", "Pacz."};

// The detail fields: control array index, label, column.
struct PoleSzczegolu {
    // Position in txtFields_. The text blocks of the constructor take positions 15 to 23 of the
    // same array, so an index given here must stay out of that range.
    int indeks;
    const char* etykieta;
    const char* kolumna;
};
const PoleSzczegolu Szczegoly[] = {
    {0, "Nr przelewu:", "Numer_przelewu"}, {24, "Z rachunku:", "Rachunek_nadawcy"}, {14, "Na rachunek:", "Rachunek_odbiorcy"},
    {1, "", "Opis"},                       {2, "Operator:", "Operator"},            {3, "Przygot.:", "Data_przygotowania"},
    {4, "Planowany:", "Data_wyslania"},    {5, "Wysłany:", "Data_dotarcia"},        {6, "", "Czas"},
    {7, "Transm.:", "Numer_transmisji"},   {8, "", "Numer_transmisji_2"},           {9, "Priorytet:", "Priorytet"},
};

} // namespace

frmListaPrzelewow::frmListaPrzelewow(OknaListy okna, QWidget* rodzic) : QDialog(rodzic), okna_(std::move(okna)) {
    setObjectName(QStringLiteral("frmListaPrzelewow"));
    Globalne& g = G();
    // okna_ is this window's own copy, so filling in a missing listaPaczek leaves the caller's set
    // unchanged. The lambda holds `this` and may be called only while the window exists.
    if (!okna_.listaPaczek) okna_.listaPaczek = [this] { PokazListePaczek(this, okna_); };

    // Load.
    g.TrybPrzelewow = true;
    g.NumerPaczki = 0;
    g.RachunekPaczki.clear();
    g.EdycjaAnulowana = false;
    KursorNormalny();
    // The mode and the title are copied because both are needed for the whole life of the window,
    // while the global title is overwritten by ustawTytul and by the prompts of ustawFiltr.
    doWyslania_ = g.ListaDoWyslania;
    TytulBazowy = g.TytulDialogu;
    setWindowTitle(g.TytulDialogu);
    zapytanie_ = ZapytanieListy::zGlobalnych();

    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QMenuBar(this);
    pasek->setObjectName(QStringLiteral("mnuPasek"));
    uklad->setMenuBar(pasek);
    tbToolBar_ = new QToolBar(this);
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    uklad->addWidget(tbToolBar_);

    model_ = new db::RecordsetModel(rs(), this);
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);
    grdDataGrid_->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid_->installEventFilter(this);
    connect(grdDataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { wierszZmieniony(); });
    // This path does not go through polecenie, so mnuEdit_Click has to catch the errors of Edytuj
    // itself.
    formy::DzialanieSiatki(*grdDataGrid_, [this] { mnuEdit_Click(); });
    connect(grdDataGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { naglowek(c); });
    uklad->addWidget(grdDataGrid_, 1);
    ustawKolumny();

    auto* bloki = new QHBoxLayout;
    int nr = 15;
    for (const auto& [tytul, prefiks] : {std::pair{"Tytułem", "Tytul_"}, std::pair{"Nazwa nadawcy", "Nazwa_nadawcy_"},
                                         std::pair{"Kontrahent", "Nazwa_odbiorcy_"}}) {
        auto* ramka = new QGroupBox(QString::fromUtf8(tytul), this);
        auto* l = new QVBoxLayout(ramka);
        for (int i = 1; i <= 4; ++i) {
            auto* t = new QLineEdit(ramka);
            t->setObjectName(QLatin1String(prefiks) + QString::number(i));
            t->setEnabled(false);
            // The object name doubles as the column name; wierszZmieniony reads this property to
            // learn which column belongs to a field.
            t->setProperty("kolumna", t->objectName());
            l->addWidget(t);
            if (nr < 24) txtFields_[nr++] = t;
        }
        bloki->addWidget(ramka);
    }
    uklad->addLayout(bloki);
    auto* szczegoly = new QGridLayout;
    int kol = 0, wiersz = 0;
    for (const PoleSzczegolu& p : Szczegoly) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtFields(%1)").arg(p.indeks));
        t->setEnabled(false);
        t->setProperty("kolumna", QString::fromLatin1(p.kolumna));
        txtFields_[p.indeks] = t;
        if (QByteArray(p.kolumna).startsWith("Rachunek_")) formy::szerokoscRachunku(*t);
        szczegoly->addWidget(new QLabel(QString::fromUtf8(p.etykieta), this), wiersz, kol);
        szczegoly->addWidget(t, wiersz, kol + 1);
        // Four fields fill one pair of label and text columns: the twelve entries take the pairs
        // starting at 0, 2 and 4 and leave kol at 6, so the check boxes below land in column 8.
        if (++wiersz == 4) {
            wiersz = 0;
            kol += 2;
        }
    }
    chkPaczka_ = new QCheckBox(QStringLiteral("Transza"), this);
    chkPaczka_->setObjectName(QStringLiteral("chkPaczka"));
    chkZamkniete_ = new QCheckBox(QStringLiteral("Zamk."), this);
    chkZamkniete_->setObjectName(QStringLiteral("chkZamkniete"));
    for (QCheckBox* c : {chkPaczka_, chkZamkniete_}) c->setEnabled(false);
    szczegoly->addWidget(chkPaczka_, 0, kol + 2);
    szczegoly->addWidget(chkZamkniete_, 1, kol + 2);
    uklad->addLayout(szczegoly);
    auto* realizacja = new QGroupBox(QStringLiteral("Przelewy w realizacji"), this);
    auto* lr = new QVBoxLayout(realizacja);
    txtWRealizacji_ = new QLineEdit(realizacja);
    txtWRealizacji_->setObjectName(QStringLiteral("txtWRealizacji"));
    txtWRealizacji_->setEnabled(false);
    lr->addWidget(txtWRealizacji_);
    uklad->addWidget(realizacja);

    zbudujMenu();
    model_->odswiez();
    wierszZmieniony();
    resize(742, 518);
}

frmListaPrzelewow::~frmListaPrzelewow() = default;

void frmListaPrzelewow::ustawKolumny() {
    // Column 1 shows the date the order of the view goes by; after a header sort the
    // captions carry the sort mark.
    const int stan = zapytanie_.kolumnaSortowania();
    const QString data = doWyslania_ || G().DataPlanowania ? QStringLiteral("Data_wyslania") : QStringLiteral("Data_dotarcia");
    const QString pola[] = {QStringLiteral("Wyslij"), data, QStringLiteral("Autoryzacje"), QStringLiteral("Nazwa_odbiorcy_1"),
                            QStringLiteral("Nazwa_odbiorcy_2"), QStringLiteral("Kwota"), QStringLiteral("Waluta"),
                            QStringLiteral("NumerPaczki")};
    std::vector<db::RecordsetModel::Kolumna> k;
    for (int i = 0; i < 8; ++i) {
        QString n = QString::fromUtf8(stan == 0 ? Naglowki[i] : NaglowkiPoSortowaniu[i]);
        // stan is the sorted column counted from 1, its sign picks the mark, and 0 means no header
        // sort. So 6 gives "Kwota<" and -6 gives "Kwota>", both at index 5.
        if (stan != 0 && i == std::abs(stan) - 1) n += stan < 0 ? QStringLiteral(">") : QStringLiteral("<");
        k.push_back({pola[i], n});
    }
    // The counterparty's name lines give way to the date, the amount and the marks.
    k[3].ustepuje = k[4].ustepuje = true;
    model_->ustawKolumny(k);
}

// The window holds no rows of its own. The set belongs to db::Env(), and its current row is the
// one the commands, the printouts and the detail fields work on, so moving it anywhere changes
// what they act on.
db::Recordset& frmListaPrzelewow::rs() const { return db::Env().rsdatPrzelewy(); }
db::Polaczenie& frmListaPrzelewow::baza() const { return db::Env().dbBaza(); }

// The object name is the only link between an entry and the toolbar, the key handler, ustawTytul
// and zmianaPaczki. A renamed entry still compiles but is no longer found, and the result is then
// null, as it is for entries the current mode does not create.
QAction* frmListaPrzelewow::akcja(const QString& nazwa) const { return findChild<QAction*>(nazwa); }

// An empty f makes the entry visible but disabled, which is how a missing service is shown. The
// handler keeps the pointer `nazwa` and uses it at the click, so it has to be a string literal or
// other text that outlives the menu. The same name serves as object name and error label.
QAction* frmListaPrzelewow::dodaj(QMenu* menu, const char* nazwa, const QString& tekst, std::function<void()> f,
                                  const QKeySequence& skrot) {
    auto* a = menu->addAction(tekst);
    a->setObjectName(QLatin1String(nazwa));
    if (!skrot.isEmpty()) a->setShortcut(skrot);
    if (f) connect(a, &QAction::triggered, this, [this, nazwa, f = std::move(f)] { polecenie(nazwa, f); });
    else a->setEnabled(false);
    return a;
}

void frmListaPrzelewow::polecenie(const char* nazwa, const std::function<void()>& f, bool odswiez) {
    try {
        f();
    } catch (...) {
        const QString etykieta = windowTitle() + QLatin1Char(' ') + QLatin1String(nazwa) + QStringLiteral("_Click ");
        // A false answer from ObslugaBledu forces a refresh; a true one leaves the choice of the
        // caller. With odswiez false, an error answered false refreshes the list, and one answered
        // true only shows the current row again. The label reads, for example, the title followed
        // by "mnuDel_Click".
        odswiez = !ObslugaBledu(etykieta, std::current_exception()) || odswiez;
    }
    // Commands may move the set without the grid knowing, so even without a refresh the grid and
    // the fields are brought to the current row.
    if (odswiez) mnuRefresh_Click();
    else {
        formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
        wierszZmieniony();
    }
}

// The menu is built once, from the globals and services as they are when the window opens. Entries
// of the other mode are not created, so akcja() gives null for them and its callers have to test
// for that. The toolbar comes last because it looks up the entries made before it.
void frmListaPrzelewow::zbudujMenu() {
    const Globalne& g = G();
    auto* pasek = qobject_cast<QMenuBar*>(layout()->menuBar());
    const bool kolejka = doWyslania_;
    // The signing entries are left out only when UproszczonePrzelewy is set and TerminalKlienta is
    // not.
    const bool podpisy = !g.UproszczonePrzelewy || g.TerminalKlienta;
    const bool edytory = static_cast<bool>(okna_.otworzEdytor);

    QMenu* p = pasek->addMenu(QStringLiteral("&Przelewy"));
    p->setObjectName(QStringLiteral("mnuPrzelewy"));
    if (kolejka && g.PytacOTypPrzelewu)
        dodaj(p, "mnuAddZWyborem", QStringLiteral("&Nowy przelew"), edytory ? [this] { mnuAddPrzelew_Click(); } : std::function<void()>());
    if (kolejka && !g.PytacOTypPrzelewu) {
        QMenu* n = p->addMenu(QStringLiteral("&Nowy"));
        n->setObjectName(QStringLiteral("mnuAddBezWyboru"));
        // Gives an empty function when there is no editor, which makes dodaj show the entry
        // disabled.
        auto f = [&](int tryb, const char* rodzaj) -> std::function<void()> {
            if (!edytory) return {};
            return [this, tryb, rodzaj] { nowy(tryb, QString::fromUtf8(rodzaj)); };
        };
        dodaj(n, "mnuAddPrzelew", QStringLiteral("&Przelew"), edytory ? [this] { mnuAddPrzelew_Click(); } : std::function<void()>());
        dodaj(n, "mnuAddZus", QStringLiteral("&Składka ZUS"), f(2, "ZUS"));
        dodaj(n, "mnuUrzadSkarbowy", QStringLiteral("Przelew do &Urzędu Skarbowego, innego organu podatkowego"), f(6, "US"));
        auto* lokata = dodaj(n, "mnuLokata", QStringLiteral("&Lokata"), f(3, "Lokata"));
        // The entry is hidden, not disabled, when the table Typy_lokat has no rows: the query then
        // yields an invalid value.
        lokata->setVisible(baza().wartosc(QStringLiteral("SELECT 1 FROM Typy_lokat LIMIT 1")).isValid());
    }
    dodaj(p, "mnuEdit", QStringLiteral("&Edytuj"), edytory ? [this] { mnuEdit_Click(); } : std::function<void()>());
    if (kolejka) {
        QMenu* u = p->addMenu(QStringLiteral("&Usuń"));
        u->setObjectName(QStringLiteral("mnuUsunPrzelewy"));
        auto* del = dodaj(u, "mnuDel", QStringLiteral("Przelew &bieżący"), [this] { if (UsunBiezacy(baza(), rs())) mnuRefresh_Click(); },
                          QKeySequence(Qt::Key_Delete));
        del->setShortcutContext(Qt::WidgetShortcut);   // the window's key handler deletes once per press
        dodaj(u, "mnuUsunZaznaczone", QStringLiteral("&Zaznaczone"), [this] { if (UsunPrzelewy(baza(), rs(), true)) mnuRefresh_Click(); });
        dodaj(u, "mnuUsunWybrane", QStringLiteral("&Przelewy w oknie"), [this] { if (UsunPrzelewy(baza(), rs(), false)) mnuRefresh_Click(); });
        p->addSeparator()->setObjectName(QStringLiteral("mnuKreska0"));
    }
    dodaj(p, "mnuPaczki", QStringLiteral("Paczki"), [this] { zmianaPaczki(WybierzPaczke(okna_)); });
    if (kolejka && g.PracaZPaczkami) {
        dodaj(p, "mnuTransza", QStringLiteral("Utwórz transzę do wysłania z zaznaczonych przelewów"), [this] {
            if (UtworzTransze(baza(), rs(), okna_) > 0) przelaczFiltr(filtr::Transza, WarunekTranszy());
        }, QKeySequence(Qt::Key_F4));
        dodaj(p, "mnuTranszaUsunJeden", QStringLiteral("Usuń przelew z transzy do wysłania"),
              [this] { if (UsunZTranszy(baza(), rs())) mnuRefresh_Click(); }, QKeySequence(Qt::Key_F5));
        dodaj(p, "mnuTranszaUsunAll", QStringLiteral("Usuń wszystkie przelewy z transzy do wysłania"),
              [this] { if (UsunZaznaczoneZTranszy(baza(), rs())) mnuRefresh_Click(); });
        p->addSeparator()->setObjectName(QStringLiteral("mnuKreska1"));
    }
    if (kolejka) {
        auto* mark = dodaj(p, "mnuMark", QStringLiteral("Zaznacz do &wysłania        Spacja"),
                           [this] { ZaznaczBiezacy(baza(), rs(), OstrzezonoOSaldzie); });
        (void)mark;
        dodaj(p, "mnuMarkAll", QStringLiteral("Z&aznacz wszystkie"), [this] { ZaznaczWszystkie(baza(), rs(), OstrzezonoOSaldzie); });
        dodaj(p, "mnuOdznacz", QStringLiteral("Odzna&cz wszystkie"), [this] { OdznaczWszystkie(baza(), rs()); });
    }
    QMenu* d = p->addMenu(QStringLiteral("&Drukuj"));
    d->setObjectName(QStringLiteral("mnuDrukuj"));
    // The printouts come from the printing of transfers and lists through OknaListy::wydruki.
    const WydrukiListy& wydruki = okna_.wydruki;
    // With NowaFormatka both formatka and dwieFormatki are required, because the entries for one
    // and for all transfers share this condition; otherwise przelew is enough.
    const bool przelewy = g.NowaFormatka ? wydruki.formatka && wydruki.dwieFormatki : bool(wydruki.przelew);
    // Passes the handler on or puts an empty one in its place, so that an entry without its
    // printing service is shown disabled.
    auto jezeli = [](bool jest, std::function<void()> f) { return jest ? std::move(f) : std::function<void()>(); };
    dodaj(d, "mnuDrukujJedenPrzelew", QStringLiteral("Drukuj &przelew"), jezeli(przelewy, [this] { mnuDrukujJedenPrzelew_Click(); }));
    dodaj(d, "mnuDrukujWszystkiePrzelewy", QStringLiteral("Drukuj wsz&ystkie przelewy"),
          jezeli(przelewy, [this] { mnuDrukujWszystkiePrzelewy_Click(); }));
    dodaj(d, "mnuDrukujListePrzelewow", QStringLiteral("Drukuj &listę przelewów"),
          jezeli(bool(wydruki.lista), [this] { okna_.wydruki.lista(rs(), windowTitle(), false); }));
    dodaj(d, "mnuDrukujListePrzelewow2", QStringLiteral("Drukuj listę przelewów z &nazwą nadawcy"),
          jezeli(bool(wydruki.lista), [this] { okna_.wydruki.lista(rs(), windowTitle(), true); }));
    dodaj(d, "mnuPDF", QStringLiteral("Potwierdzenie PDF"), [this] {
        if (maBiezacy(rs())) pdf::PotwierdzeniePrzelewuPDF(rs(), baza());
    });
    if (kolejka) {
        QMenu* w = p->addMenu(QStringLiteral("&Wczytaj przelewy"));
        w->setObjectName(QStringLiteral("mnuWczytaj"));
        w->setEnabled(static_cast<bool>(okna_.wczytajPrzelewy));
        // Each reader runs a whole import; the list refreshes afterwards, also when nothing was read.
        auto wczytaj = [this](const char* rodzaj, bool wyplaty = false) -> std::function<void()> {
            if (!okna_.wczytajPrzelewy) return {};
            return [this, rodzaj, wyplaty] {
                // Tested at the click and not while the menu is built, so a later change of the
                // setting counts.
                if (wyplaty && !G().Autowyplata) {
                    MsgBox(QStringLiteral("Autowypłata nie jest uruchomiona!"), Przyciski::OK, Ikona::Stop);
                    return;
                }
                okna_.wczytajPrzelewy(QLatin1String(rodzaj));
                mnuRefresh_Click();
            };
        };
        dodaj(w, "mnuElixir", QStringLiteral("Plik w standardzie &ELIXIR O"), wczytaj("ELIXIR"));
        w->addSeparator();
        dodaj(w, "mnuDBF_1", QStringLiteral("Plik &dBase III    *.dbf"), wczytaj("DBF"));
        dodaj(w, "mnuSDF", QStringLiteral("Plik o &stałej długości wiersza  *.sdf"), wczytaj("SDF"));
        dodaj(w, "mnuDELIMITED", QStringLiteral("P&lik z separatorem pól "), wczytaj("DELIMITED"));
        w->addSeparator();
        dodaj(w, "mnuImportVideotel", QStringLiteral("Plik w formacie VideoTel"), wczytaj("VIDEOTEL"));
        dodaj(w, "mnuAutowyplataING", QStringLiteral("Polecenia autowypłat w formacie ING"), wczytaj("AUTOWYPLATA", true));
    }
    QMenu* z = p->addMenu(QStringLiteral("Za&pisz przelewy do pliku"));
    z->setObjectName(QStringLiteral("mnuZapiszPrzelewy"));
    z->setEnabled(static_cast<bool>(okna_.zapiszPrzelewy));
    auto zapisz = [this](const char* rodzaj) -> std::function<void()> {
        if (!okna_.zapiszPrzelewy) return {};
        return [this, rodzaj] { okna_.zapiszPrzelewy(QLatin1String(rodzaj)); };
    };
    dodaj(z, "mnuZapiszSDF", QStringLiteral("Plik o &stałej długości wiersza *.sdf"), zapisz("SDF"));
    dodaj(z, "mnuZapiszDelimited", QStringLiteral("Plik z separatorem &pól"), zapisz("Delimited"));
    z->addSeparator();
    dodaj(z, "mnuExportElixir", QStringLiteral("Plik w formacie ELIXIR 0"), zapisz("Elixir"));
    std::function<void()> plikDlaBanku;
    if (okna_.podajPinKlucza || g.UproszczonePrzelewy)
        plikDlaBanku = [this] {
            UslugiWysylkiPlikiem u;
            u.podajPin = okna_.podajPinKlucza;
            if (PlikDlaBanku(u)) mnuRefresh_Click();
        };
    dodaj(p, "mnuDyskietka", QStringLiteral("Dyskietka dla &banku"), plikDlaBanku);
    if (!kolejka) {
        // TrybOkna has to be tested now, while the menu is built, because nowy and ustawFiltr
        // later reuse the same global for values of their own.
        if (g.TrybOkna == 4 && g.TerminalKlienta)
            dodaj(p, "mnuWycofaj", QStringLiteral("Wyco&faj przelew z banku"), [this] { ProsbaOWycofanie(baza(), rs()); });
        if (g.TrybOkna == 4 && podpisy)
            dodaj(p, "mnuStatus", QStringLiteral("Zmień &status przelewu"), [this] { OdrzucRecznie(baza(), rs()); });
        dodaj(p, "mnuPrzeniesDoKolejki", QStringLiteral("Przenieś do &kolejki przelewów"),
              [this] { PrzeniesDoKolejki(baza(), rs()); });
    } else {
        dodaj(p, "mnuZmienDate", QStringLiteral("Zmień datę prze&lewów"), [this] { ZmienDate(baza(), rs(), okna_); });
        dodaj(p, "mnuZmienRachunek", QStringLiteral("Zmień &rachunek, z którego są przelewy "),
              [this] { ZmienRachunek(baza(), rs(), okna_); });
        dodaj(p, "mnuPrzeniesDoPaczki", QStringLiteral("Prze&nieś do paczki"),
              [this] { zmianaPaczki(PrzeniesDoPaczki(baza(), rs(), okna_)); });
        // Starts hidden because no package is chosen at opening; zmianaPaczki shows it once there
        // is one.
        dodaj(p, "mnuWycofajZPaczki", QStringLiteral("&Wycofaj z paczki"),
              [this] { zmianaPaczki(WycofajZPaczki(baza(), rs())); })->setVisible(false);
    }
    dodaj(p, "mnuEnd", QStringLiteral("&Zamknij"), [this] { reject(); });

    if (kolejka && podpisy) {
        QMenu* a = pasek->addMenu(QStringLiteral("&Autoryzacje"));
        a->setObjectName(QStringLiteral("mnuAutoryzacje"));
        auto podpisz = [this](int slot) -> std::function<void()> {
            if (!okna_.autoryzuj) return {};
            // The signing window opens only when PrzygotujPodpisywanie agrees for this slot. The
            // refresh then follows whatever the outcome of the signing.
            return [this, slot] { if (PrzygotujPodpisywanie(rs(), slot)) { okna_.autoryzuj(slot); mnuRefresh_Click(); } };
        };
        dodaj(a, "mnuAutor1", QStringLiteral("Autoryzacja osoba pierwsza "), podpisz(1), QKeySequence(Qt::Key_F8));
        dodaj(a, "mnuAutor2", QStringLiteral("Autoryzacja osoba druga"), podpisz(2), QKeySequence(Qt::Key_F9));
        dodaj(a, "mnuUsunAutoryzacje", QStringLiteral("Usuń autoryzację"), [this] { UsunPodpisy(baza(), rs()); },
              QKeySequence(Qt::Key_F7));
        dodaj(a, "mnuUsunAllAutoryzacje", QStringLiteral("Usuń w&szystkie autoryzacje"),
              [this] { UsunWszystkiePodpisy(baza(), rs()); });
        dodaj(a, "mnuZweryfikujAutoryzacje", QStringLiteral("&Zweryfikuj"), [this] { ZweryfikujPodpisy(rs()); });
    }

    mnuFiltr_ = pasek->addMenu(QStringLiteral("&Filtr"));
    mnuFiltr_->setObjectName(QStringLiteral("mnuFiltr"));
    auto* brak = dodaj(mnuFiltr_, "mnuFiltrBrak", QStringLiteral("&Brak filtru"), [this] { brakFiltru(); });
    brak->setCheckable(true);
    brak->setChecked(true);
    struct Pozycja {
        int slot;
        const char* nazwa;
        const char* tekst;
    };
    const Pozycja pozycje[] = {
        {filtr::Kontrahent, "mnuFiltrKontrahent", "Wybrany &kontrahent"},
        {filtr::RachunekKontrahenta, "mnuFiltrRachunekKontrahenta", "Wybrany &rachunek kontrahenta"},
        {filtr::RachunekNasz, "mnuFiltrRachunekNasz", "&Przelewy z wybranego rachunku"},
        {filtr::DataWyslania, "mnuFiltrData", "Z wybranego zakresu &dat"},
        {filtr::Zaznaczone, "mnuFiltrZazanaczone", "&Zaznaczone do wysłania"},
        {filtr::DataPrzygotowania, "mnuFiltrDataWprowadzenia", "Przygotowane w &okresie"},
        {filtr::Tekst, "mnuFiltrTekst", "&Tekst w pierszej linii tytułu"},
        {filtr::Kwota, "mnuFiltrKwota", "Przele&wy na określoną kwotę"},
        {filtr::UrzadSkarbowy, "mnuFiltrUS", "Przelewy dla Urzędów &Skarbowych"},
        {filtr::Zus, "mnuFiltrZUS", "Przelewy Z&US"},
        {filtr::Operator, "mnuFiltrPrzelewyOperatora", "Prze&lewy wybranego operatora"},
        {filtr::Paczka, "mnuFiltrPaczki", "Przelewy z wybranej p&aczki"},
        {filtr::Transza, "mnuFiltrTransza", "Prz&elewy z bieżącej transzy do wysłania"},
        {filtr::NaBank, "mnuFiltrNaBank", "Przelewy &na wybrany bank"},
        {filtr::Autoryzacje, "mnuFiltrAutoryzacje", "Przelewy z określoną autor&yzacją"},
    };
    for (const Pozycja& poz : pozycje) {
        const int slot = poz.slot;
        auto* a = dodaj(mnuFiltr_, poz.nazwa, QString::fromUtf8(poz.tekst), [this, slot] { ustawFiltr(slot); });
        a->setCheckable(true);
        // ustawTytul reads this property to set the tick of the entry. mnuFiltrBrak has no such
        // property, so that loop passes it over and its tick is set separately.
        a->setProperty("slot", slot);
        if (slot == filtr::Transza) a->setVisible(g.PracaZPaczkami);
    }

    QMenu* s = pasek->addMenu(QStringLiteral("&Suma"));
    s->setObjectName(QStringLiteral("mnuSumaMain"));
    dodaj(s, "mnuSumuj", QStringLiteral("&Przelewy w oknie"), [this] { PokazSumePrzelewow(rs(), doWyslania_, windowTitle()); });
    if (g.TerminalKlienta) {
        dodaj(s, "mnuSumawBanku", QStringLiteral("Przelewy w &realizacji"), [this] { PokazPrzelewyWRealizacji(baza()); });
        if (kolejka)
            dodaj(s, "mnuOknoSumatora", QStringLiteral("&Stan rachunku obciążanego"), [this] { PokazStanRachunku(rs()); });
    }

    QMenu* w = pasek->addMenu(QStringLiteral("&Wzorce"));
    w->setObjectName(QStringLiteral("mnuWzorceAll"));
    dodaj(w, "mnuWzorcePrzelewow", QStringLiteral("&Wykaz wzorców"), [this] { PokazWykazWzorcow(this, okna_); },
          QKeySequence(Qt::CTRL | Qt::Key_F3));
    dodaj(w, "mnuWzorzecUtworz", QStringLiteral("&Utwórz wzorzec z przelewów w oknie"),
          [this] { UtworzWzorzecZOkna(this, okna_); }, QKeySequence(Qt::CTRL | Qt::Key_F4));

    auto* odswiez = pasek->addAction(QStringLiteral("&Odśwież"));
    odswiez->setObjectName(QStringLiteral("mnuRefresh"));
    connect(odswiez, &QAction::triggered, this, [this] { mnuRefresh_Click(); });
    QMenu* gr = pasek->addMenu(QStringLiteral("&Grupuj "));
    gr->setObjectName(QStringLiteral("mnuGrupujKonar"));
    auto* grupuj = dodaj(gr, "mnuGrupuj", QStringLiteral("&Rachunkami"), [this] {
        auto* a = akcja(QStringLiteral("mnuGrupuj"));
        // Qt changes the tick before it sends triggered, so isChecked() is already the new state.
        // The state is kept in zapytanie_ even for an empty list, where only the refresh is left
        // out.
        zapytanie_.ustawGrupowanie(a->isChecked());
        if (rs().otwarty() && rs().RecordCount() > 0) mnuRefresh_Click();
    });
    grupuj->setCheckable(true);

    // The toolbar: the same commands.
    auto przycisk = [this](const char* klucz, const QString& tekst, const QString& podpowiedz, const char* menu) {
        // A target that was not created gives a disabled button: the archive view has no mnuDel or
        // mnuMark, for example. The enabled state is copied once and does not follow the entry
        // later.
        QAction* cel = akcja(QLatin1String(menu));
        auto* b = tbToolBar_->addAction(tekst);
        b->setObjectName(QStringLiteral("tb") + QLatin1String(klucz));
        b->setToolTip(podpowiedz);
        b->setEnabled(cel && cel->isEnabled());
        // The button triggers the menu entry and not its function, so both share one path with the
        // same error handling.
        if (cel) connect(b, &QAction::triggered, cel, &QAction::trigger);
        return b;
    };
    przycisk("New", QStringLiteral("Nowy "), QStringLiteral("Dopisz nowy przelew"), g.PytacOTypPrzelewu ? "mnuAddZWyborem" : "mnuAddPrzelew");
    przycisk("Edit", QStringLiteral("Edycja"), QStringLiteral("Edytuj przelew"), "mnuEdit");
    przycisk("Del", QStringLiteral("Usuń"), QStringLiteral("Usuń przelew"), "mnuDel");
    przycisk("Mark", QStringLiteral("Zaznacz"), QStringLiteral("Zaznacz przelew do wysłania"), "mnuMark");
    if (kolejka && podpisy) {
        przycisk("Autoryzuj1", QStringLiteral("Autoryzuj 1"), QStringLiteral("Autoryzacja osoba pierwsza"), "mnuAutor1");
        przycisk("Autoryzuj2", QStringLiteral("Autoryzuj 2"), QStringLiteral("Autoryzacja osoba druga"), "mnuAutor2");
    }
    przycisk("Paczki", QStringLiteral("Paczki"), QStringLiteral("Lista paczek"), "mnuPaczki");
}

void frmListaPrzelewow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!Aktywowano) pierwszaAktywacja();
}

void frmListaPrzelewow::pierwszaAktywacja() {
    Aktywowano = true;
    // The rows the operator may see first, then the row among them.
    TylkoWlasne = !Mamprawo(17, false);
    // przelaczFiltr toggles, so this call has to come while the operator filter is still off; a
    // second one would take the limit away.
    if (TylkoWlasne) przelaczFiltr(filtr::Operator, WarunekOperatora(G().NumerOperatora));
    if (rs().otwarty() && rs().RecordCount() > 0) {
        // The queue opens on its last row; the archive, whose order ends in the last
        // transmission's first transfer, on its newest transfer.
        if (doWyslania_) rs().MoveLast();
        else NaNajnowszym(rs());
        mnuRefresh_Click();
    }
    try {
        // A failure here costs only the summary line, as the list itself is already open.
        txtWRealizacji_->setText(LiniaWRealizacji(baza()));
    } catch (...) {
        ObslugaBledu(windowTitle() + QStringLiteral(" PokazPrzelewyWRealizacji "), std::current_exception());
    }
}

void frmListaPrzelewow::ustawTytul() {
    Globalne& g = G();
    // Package 12 named Luty gives "Paczka Luty (12)", followed by the filter mark if a filter is
    // on. arg() works on the last piece alone, so a percent sign in the name is left as it is.
    QString t = zapytanie_.paczka() != 0 ? QStringLiteral("Paczka ") + nazwaPaczki_ + QStringLiteral(" (%1)").arg(zapytanie_.paczka())
                                          : TytulBazowy;
    if (zapytanie_.maFiltr()) t += QStringLiteral(" <filtr>");
    g.TytulDialogu = t;
    setWindowTitle(t);
    // Qt flips the tick of a checkable entry at the click, even if the user then cancels the
    // prompt. This loop sets the ticks back to what zapytanie_ really holds.
    for (QAction* a : mnuFiltr_->actions()) {
        const QVariant slot = a->property("slot");
        if (slot.isValid()) a->setChecked(zapytanie_.filtrWlaczony(slot.toInt()));
    }
    if (auto* b = akcja(QStringLiteral("mnuFiltrBrak"))) b->setChecked(!zapytanie_.maFiltr());
}

void frmListaPrzelewow::mnuRefresh_Click() {
    // Disabled while the rows are read again, so that no key or click reaches the grid in between.
    // It has to be enabled before the focus is given back at the end, as a disabled widget cannot
    // take it.
    grdDataGrid_->setEnabled(false);
    try {
        OdswiezListe(zapytanie_);
    } catch (...) {
        // After an error the steps below still run, so the title, the grid and the fields match
        // whatever state the set was left in.
        ObslugaBledu(windowTitle() + QStringLiteral(" mnuRefresh_Click "), std::current_exception());
    }
    ustawTytul();
    model_->odswiez();
    grdDataGrid_->setEnabled(true);
    if (model_->biezacyWiersz() >= 0) grdDataGrid_->setCurrentIndex(model_->index(model_->biezacyWiersz(), 0));
    // Needed besides the signal of the selection model: when the row index stays the same no
    // signal comes, although the transfer on that row may be another one.
    wierszZmieniony();
    grdDataGrid_->setFocus();
}

void frmListaPrzelewow::wierszZmieniony() {
    const bool jest = maBiezacy(rs());
    for (QLineEdit* t : txtFields_) {
        if (!t) continue;
        const QString k = t->property("kolumna").toString();
        // Without a current row, or when the query has no such column, the field is emptied, so no
        // value of the previous transfer stays on screen.
        if (!jest || rs().indeksPola(k) < 0) {
            t->clear();
            continue;
        }
        const QString w = rs().tekst(k);
        // The prefix covers Rachunek_nadawcy and Rachunek_odbiorcy; other columns are shown as
        // read.
        t->setText(k.startsWith(QLatin1String("Rachunek")) ? MaskaRachunku(w) : w);
    }
    chkPaczka_->setChecked(jest && rs().flaga(QStringLiteral("Paczka")));
    chkZamkniete_->setChecked(jest && rs().flaga(QStringLiteral("Zamknieta")));
}

void frmListaPrzelewow::przelaczFiltr(int slot, Warunek w) {
    try {
        // An active slot is turned off and w is then ignored, which is why an empty condition may
        // be passed for it.
        if (zapytanie_.filtrWlaczony(slot)) zapytanie_.wylaczFiltr(slot);
        else zapytanie_.ustawFiltr(slot, std::move(w));
    } catch (...) {
        ObslugaBledu(windowTitle() + QStringLiteral(" UstawFiltr "), std::current_exception());
    }
    mnuRefresh_Click();
}

void frmListaPrzelewow::brakFiltru() {
    // An operator limited to own transfers must keep that filter, so nothing is cleared;
    // ustawTytul only corrects the ticks the click has changed.
    if (TylkoWlasne) {
        ustawTytul();
        return;
    }
    zapytanie_.wyczyscFiltry();
    mnuRefresh_Click();
}

void frmListaPrzelewow::ustawFiltr(int slot) {
    Globalne& g = G();
    // The prompts take their caption from TytulDialogu, so the window title is kept here and
    // koniec puts it back when the user cancels. After a new filter the refresh builds the title
    // again.
    const QString tytul = windowTitle();
    const bool wlaczony = zapytanie_.filtrWlaczony(slot);
    auto koniec = [&] { g.TytulDialogu = tytul; ustawTytul(); };
    // A number asked through frmPytanie; nothing when cancelled or not a number.
    auto liczba = [&](const QString& pytanie, const QString& tekst, const QString& blad) -> std::optional<qint64> {
        g.TytulDialogu = pytanie;
        g.TekstDialogu = tekst;
        pokaz(okna_.pytanie);
        if (g.TekstDialogu.isEmpty()) return std::nullopt;
        bool ok = false;
        // Blanks around the number are accepted: " 12 " gives 12, while "12a" brings up the
        // message and gives no value.
        const qint64 n = g.TekstDialogu.trimmed().toLongLong(&ok);
        if (!ok) MsgBox(blad);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    };
    // A limited operator can neither replace nor remove the operator filter.
    if (slot == filtr::Operator && TylkoWlasne) return koniec();
    // For slots other than Autoryzacje, choosing an active filter again removes it without asking
    // anything.
    if (wlaczony && slot != filtr::Autoryzacje) return przelaczFiltr(slot, {});
    Warunek w;
    switch (slot) {
    case filtr::Kontrahent:
    case filtr::RachunekKontrahenta: {
        // TrybWyboru is raised only for the time of the picker, and a missing picker counts as a
        // cancelled one. The first value of the pair serves the contractor filter, the second the
        // account filter.
        g.TrybWyboru = true;
        g.WybranoKontrahenta = false;
        const auto k = okna_.wybierzKontrahenta ? okna_.wybierzKontrahenta() : std::nullopt;
        g.TrybWyboru = false;
        if (!k) return koniec();
        w = slot == filtr::Kontrahent ? WarunekKontrahenta(k->first) : WarunekRachunkuKontrahenta(k->second);
        break;
    }
    case filtr::RachunekNasz:
        g.TrybOkna = 0;
        g.RodzajPrzelewu.clear();
        // Cleared beforehand, so that a value left by an earlier choice is not taken for a new
        // one; empty afterwards means no account was chosen.
        g.WybranyRachunek.clear();
        pokaz(okna_.wybierzRachunek);
        if (g.WybranyRachunek.isEmpty()) return koniec();
        w = WarunekRachunkuNadawcy(g.WybranyRachunek);
        break;
    case filtr::DataWyslania:
    case filtr::DataPrzygotowania:
        g.TytulDialogu = QStringLiteral("Podaj zakres dat");
        g.TekstDialogu.clear();
        pokaz(okna_.podajZakresDat);
        // The range itself comes back in DataOd and DataDo; TekstDialogu only tells whether there
        // is one.
        if (g.TekstDialogu.isEmpty()) return koniec();
        w = slot == filtr::DataWyslania ? WarunekDatyWyslania(g.DataOd, g.DataDo) : WarunekDatyPrzygotowania(g.DataOd, g.DataDo);
        break;
    case filtr::Zaznaczone: w = WarunekZaznaczonych(); break;
    case filtr::UrzadSkarbowy: w = WarunekRodzaju(QLatin1Char('U')); break;
    case filtr::Zus: w = WarunekRodzaju(QLatin1Char('Z')); break;
    case filtr::Transza: w = WarunekTranszy(); break;
    case filtr::Tekst:
    case filtr::Kwota: {
        g.TytulDialogu = slot == filtr::Tekst ? QStringLiteral("Podaj szukany tekst") : QStringLiteral("Podaj szukaną kwotę");
        g.TrybOkna = 35;
        g.TekstDialogu.clear();
        pokaz(okna_.dajTekst);
        // TrybOkna at 0 or an empty text ends without a filter, and so does an amount that
        // Kwota::zTekstu does not accept.
        if (g.TrybOkna == 0 || g.TekstDialogu.isEmpty()) return koniec();
        if (slot == filtr::Tekst) {
            w = WarunekTekstuTytulu(g.TekstDialogu);
        } else {
            const auto k = Kwota::zTekstu(g.TekstDialogu);
            if (!k) return koniec();
            w = WarunekKwoty(*k);
        }
        break;
    }
    case filtr::Paczka: {
        const auto n = liczba(QStringLiteral("Podaj numer paczki jaką wyfiltrować "), QStringLiteral("0"),
                              QStringLiteral("Podana wartość nie jest liczbą"));
        if (!n) return koniec();
        w = WarunekPaczki(*n);
        break;
    }
    case filtr::Operator:
        g.TrybOkna = 0;
        pokaz(okna_.wybierzOperatora);
        // TrybOkna brings back the number of the chosen operator here, and 0 means none.
        if (g.TrybOkna == 0) return koniec();
        w = WarunekOperatora(g.TrybOkna);
        break;
    case filtr::NaBank: {
        if (!maBiezacy(rs())) return koniec();
        const auto n = liczba(QStringLiteral("Podaj numer banku jaki wyfiltrować "), rs().tekst(QStringLiteral("Bank_odbiorca")),
                              QStringLiteral("Niepoprawny numer rozliczeniowy"));
        if (!n) return koniec();
        w = WarunekBanku(*n);
        break;
    }
    case filtr::Autoryzacje:
        g.TytulDialogu = QStringLiteral("Podaj wzorzec szukanej autoryzacji");
        g.TrybOkna = 5;
        g.TekstDialogu = maBiezacy(rs()) ? rs().tekst(QStringLiteral("Autoryzacje")) : QStringLiteral("01/");
        pokaz(okna_.dajTekst);
        if (g.TekstDialogu.isEmpty()) return koniec();
        w = WarunekAutoryzacji(g.TekstDialogu);
        break;
    default: return koniec();
    }
    przelaczFiltr(slot, std::move(w));
}

void frmListaPrzelewow::naglowek(int kolumna) {
    if (!rs().otwarty() || rs().Bof() || rs().Eof()) return;
    // When sortuj answers false, the captions and rows stay as they are. Otherwise the captions
    // are rebuilt as well, because the sort mark is part of their text.
    if (!zapytanie_.sortuj(kolumna)) return;
    ustawKolumny();
    mnuRefresh_Click();
}

void frmListaPrzelewow::zmianaPaczki(const ZmianaPaczki& z) {
    Globalne& g = G();
    // Number 0 means no package, and the account of the former one is dropped with it. The filters
    // are cleared too, with TylkoWlasne passed on so that wyczyscFiltry knows of the operator
    // limit.
    if (z.zmieniona) {
        g.NumerPaczki = static_cast<int>(z.numer);
        nazwaPaczki_ = z.nazwa;
        if (z.numer == 0) g.RachunekPaczki.clear();
        zapytanie_.ustawPaczke(z.numer);
        zapytanie_.wyczyscFiltry(TylkoWlasne);
    }
    // Comes after NumerPaczki is updated, since it depends on it. The entry exists only in the
    // queue, so in the archive view akcja() gives null.
    if (auto* a = akcja(QStringLiteral("mnuWycofajZPaczki"))) a->setVisible(doWyslania_ && g.NumerPaczki != 0);
    if (z.odswiez) mnuRefresh_Click();
}

void frmListaPrzelewow::nowy(int tryb, const QString& rodzaj) {
    Globalne& g = G();
    // Tested here as well, because the ZUS, tax office and deposit entries call nowy directly,
    // without mnuAddPrzelew_Click.
    if (!Mamprawo(6, true) || !doWyslania_) return;
    g.TrybOkna = tryb;
    g.RodzajPrzelewu = rodzaj;
    // NowyRekord true with the other two flags false marks a new transfer; mnuEdit_Click sets all
    // three to false for an existing one.
    g.NowyRekord = true;
    g.EdycjaRekordu = g.EdycjaAnulowana = false;
    Edytuj(baza(), rs(), okna_, EdycjaTrwa);
    mnuRefresh_Click();
}

void frmListaPrzelewow::mnuAddPrzelew_Click() {
    Globalne& g = G();
    if (!Mamprawo(6, true) || !doWyslania_) return;
    // With a filter on, the new transfer might not appear after the refresh, so the user may drop
    // the filter first. This is not asked within a package, nor of a limited operator, whose
    // filter has to stay.
    if (g.NumerPaczki == 0 && zapytanie_.maFiltr() && !TylkoWlasne &&
        MsgBox(QStringLiteral("Uwaga wyłączyć filtr?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak) {
        zapytanie_.wyczyscFiltry();
        mnuRefresh_Click();
    }
    g.TrybOkna = 0;
    if (g.PytacOTypPrzelewu) {
        g.RodzajPrzelewu.clear();
        pokaz(okna_.wybierzTypPrzelewu);
    } else {
        g.TrybOkna = 1;
        g.RodzajPrzelewu = QStringLiteral("Przelew");
    }
    if (g.TrybOkna == 0) return;
    nowy(g.TrybOkna, g.RodzajPrzelewu);
}

void frmListaPrzelewow::mnuEdit_Click() {
    Globalne& g = G();
    g.EdycjaRekordu = g.NowyRekord = g.EdycjaAnulowana = false;
    if (!rs().otwarty() || rs().Eof() || rs().Bof()) {
        MsgBox(QStringLiteral("Brak przelewu do edycji"), Przyciski::OK, Ikona::Stop);
        return;
    }
    if (!okna_.otworzEdytor) return;
    try {
        Edytuj(baza(), rs(), okna_, EdycjaTrwa);
    } catch (...) {
        ObslugaBledu(windowTitle() + QStringLiteral(" Edytuj "), std::current_exception());
    }
    mnuRefresh_Click();
}

void frmListaPrzelewow::nawigacja(int klawisz, bool ctrl) {
    db::Recordset& r = rs();
    if (!r.otwarty()) return;
    // The result set is moved first and the grid follows. PageUp and PageDown go one row, like the
    // arrows, and with Ctrl these four jump to the first or last row. An empty list only beeps.
    const bool pusta = r.RecordCount() == 0;
    switch (klawisz) {
    case Qt::Key_Home:
        if (pusta) Beep(); else r.MoveFirst();
        break;
    case Qt::Key_End:
        if (pusta) Beep(); else r.MoveLast();
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        if (pusta) { Beep(); break; }
        if (ctrl) { r.MoveFirst(); break; }
        if (!r.Bof()) r.MovePrevious();
        // Up on the first row takes the set before its start, so it beeps and returns to that row.
        // Without this step the set would have no current row and the fields would be emptied.
        if (r.Bof()) { Beep(); r.MoveFirst(); }
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (pusta) { Beep(); break; }
        if (ctrl) { r.MoveLast(); break; }
        if (!r.Eof()) r.MoveNext();
        if (r.Eof()) { Beep(); r.MoveLast(); }
        break;
    default: return;
    }
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    wierszZmieniony();
}

void frmListaPrzelewow::keyPressEvent(QKeyEvent* e) {
    // Compared as a whole, so Ctrl together with Shift does not count as Ctrl.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is used up here, so QDialog does not get to press a default button.
        if (auto* a = akcja(QStringLiteral("mnuEdit")); a && a->isEnabled()) a->trigger();
        return;
    case Qt::Key_Delete:
        // In the archive view the entry does not exist and the key does nothing.
        if (auto* a = akcja(QStringLiteral("mnuDel"))) a->trigger();
        return;
    case Qt::Key_Space:
        if (auto* a = akcja(QStringLiteral("mnuMark"))) a->trigger();
        return;
    case Qt::Key_Insert:
        if (auto* a = akcja(G().PytacOTypPrzelewu ? QStringLiteral("mnuAddZWyborem") : QStringLiteral("mnuAddPrzelew"));
            a && a->isEnabled())
            a->trigger();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F2:
        if (okna_.wydruki.formularz && maBiezacy(rs())) polecenie("cmdFormularz", [this] { okna_.wydruki.formularz(rs()); });
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        polecenie("cmdNawigacja", [&] { nawigacja(e->key(), ctrl); });
        return;
    default: QDialog::keyPressEvent(e);
    }
}

bool frmListaPrzelewow::eventFilter(QObject* o, QEvent* e) {
    // The grid's keys are the window's first; one it does not use (Tab, Shift+Tab, the
    // arrows across) goes on to the grid.
    if (o == grdDataGrid_ && e->type() == QEvent::KeyPress) {
        // Accepted first, because keyPressEvent shows that it has no use for a key only through
        // QDialog ignoring the event. Returning true keeps a used key from the grid, which could
        // otherwise act on it a second time.
        e->accept();
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return e->isAccepted();
    }
    return QDialog::eventFilter(o, e);
}

void frmListaPrzelewow::mnuDrukujJedenPrzelew_Click() {
    // Preselects 2, which is the larger choice for the bank form (1 or 2) and the smaller one for
    // the text order (2 or 4).
    IleMamDrukowac = 2;
    if (!maBiezacy(rs())) return;
    // The wait cursor set here is ended by the constructor of the count dialog, which calls
    // KursorNormalny.
    Klepsydra();
    IleMamDrukowac = IleDrukowac(G().NowaFormatka, IleMamDrukowac, this);
    if (IleMamDrukowac == 0) return;
    DrukujJedenPrzelew(rs(), okna_.wydruki, IleMamDrukowac);
}

void frmListaPrzelewow::mnuDrukujWszystkiePrzelewy_Click() {
    if (!maBiezacy(rs())) return;
    int ile = 0;
    // The bank form is printed without the question and passes 0 as the count.
    if (!G().NowaFormatka) {
        IleMamDrukowac = 2;
        Klepsydra();
        IleMamDrukowac = IleDrukowac(false, IleMamDrukowac, this);
        ile = IleMamDrukowac;
        // Cancelling gives 0, which stops the printing; 2 and 4 are the counts the text order
        // offers.
        if (ile != 2 && ile != 4) return;
    }
    DrukujWszystkiePrzelewy(rs(), okna_.wydruki, ile);
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    wierszZmieniony();
}

void frmListaPrzelewow::done(int r) {
    KursorNormalny();
    // Accepting, rejecting and closing the window all end here. Errors are dropped separately for
    // each step, so that none of them keeps the window open or skips the steps after it. The queue
    // state is saved before the sets are closed.
    if (doWyslania_) {
        try { ZapiszStanKolejki(baza()); } catch (...) {}
    }
    try {
        if (rs().otwarty()) rs().Close();
        db::EnvTQ& env = db::Env();
        // These sets belong to db::Env() and outlive the window, so without this they would stay
        // open after it.
        for (db::Recordset* s : {&env.rsdatRachunki(), &env.rsdatZus(), &env.rsdatKontrahenci()})
            if (s->otwarty()) s->Close();
    } catch (...) {}
    // Comes after the close, so that the grid no longer shows rows of a closed set.
    model_->odswiez();
    QDialog::done(r);
}

void PokazListePrzelewow(QWidget* rodzic, const OknaListy& okna) {
    // The window takes its own copy of `okna` and lives on the stack, so it is gone when this
    // function returns.
    frmListaPrzelewow okno(okna, rodzic);
    formy::PokazModalnie(okno);
}

} // namespace klient::przelewy
