/*
 * Builds the main window from two static tables, one for the menu tree and one for the toolbar,
 * and runs the commands they point to. A menu click goes through zObsluga() to uruchom(), which
 * calls the command with this window and refreshes the toolbar marks if the command asks for it. A
 * toolbar button has no command of its own: it triggers the menu action named in its row. The menu
 * must therefore exist before the toolbar, and both before Form_Load(). Closing the window saves
 * its placement, closes the other windows and the database, and calls UruchomAktualizacje().
 */
#include "shell/formy/GlowneOkno.h"

#include "accounts/formy/Polecenia.h"
#include "authorization/formy/Polecenia.h"
#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Processes.h"
#include "db/EnvTQ.h"
#include "db/Kopie.h"
#include "db/formy/Polecenia.h"
#include "mail/formy/Polecenia.h"
#include "orders/formy/Polecenia.h"
#include "shell/Aktualizacja.h"
#include "shell/formy/Polecenia.h"
#include "transfers/formy/Polecenia.h"
#include "transmission/formy/PoleceniaPakietu.h"
#include "shell/formy/Wersja.h"
#include "shell/Zadania.h"
#include "shell/formy/ZadaniaOkna.h"
#include "common/formy/Modalne.h"
#include "counterparties/formy/Polecenia.h"
#include "orders/formy/Polecenia.h"
#include "transmission/formy/Polecenia.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace klient::shell {

// --- The tables -------------------------------------------------------------------

namespace {

// The window a command of the main window was started from.
frmMain& glowne(QWidget& okno) {
    // window() climbs to the top-level widget, so a command may be given the main window or a
    // widget inside it. A widget in a separate dialog ends in the exception.
    auto* m = qobject_cast<frmMain*>(okno.window());
    if (!m) throw std::logic_error("a command of the main window started outside it");
    return *m;
}

// A command that is the main window's own.
template <void (frmMain::*f)()>
formy::PoPoleceniu wlasne(QWidget& okno) {
    (glowne(okno).*f)();
    // Nic means that uruchom() does not refresh the toolbar; a method wrapped here calls
    // OdnowPasek() itself where it needs to. The template turns a member function into the plain
    // function pointer that the table stores.
    return formy::PoPoleceniu::Nic;
}

} // namespace

// The table is built on the first call and shared from then on, so the references handed out stay
// valid. A row without a name is a separator. A row that others name as their parent becomes a
// submenu, and its command, if it has one, runs each time the submenu is about to open. A row with
// neither parent nor children, such as mnuTransmisja, sits on the menu bar as a direct command.
const std::vector<PozycjaMenu>& MenuGlowne() {
    using M = frmMain;
    // A parent has to stand above its children, because zbudujMenu() looks it up among the menus
    // already made. The names are also used elsewhere: PrzyciskiPaska() and the view commands find
    // their actions by them, so a rename has to be made there too.
    static const std::vector<PozycjaMenu> t = {
        {"mnuDane", nullptr, "&Dane", nullptr, false, nullptr},
        {"mnuSkrypt", "mnuDane", "&Skrypt połączenia", nullptr, false, &wlasne<&M::mnuSkrypt_Otwarcie>},
        {"mnuPrzelewy", "mnuSkrypt", "&Przelewy", "F4", false, &przelewy::mnuPrzelewy},
        {"mnuWyciagi", "mnuSkrypt", "&Wyciągi", nullptr, false, &transmisja::mnuWyciagi},
        {"mnuPoczta", "mnuSkrypt", "P&oczta", nullptr, false, &poczta::mnuPoczta},
        {"mnuKursy", "mnuSkrypt", "Tabela &kursów walut", nullptr, false, &mnuKursy},
        {"mnuPobierzBazeBankow", "mnuSkrypt", "Pobierz bazę &banków, rachunki kontrolowane", nullptr, false, &mnuPobierzBazeBankow},
        {"mnuGielda", "mnuSkrypt", "Notowania &giełdowe", nullptr, false, &mnuGielda},
        {"mnuZlecenia", "mnuSkrypt", "&Zlecenia dewizowe", "F5", false, &zlecenia::mnuZlecenia},
        {"mnuPliki", "mnuSkrypt", "&Dodatkowe pliki do wysłania", nullptr, false, &transmisja::mnuPliki},
        {"mnuAktualizujKontrahentow", "mnuSkrypt", "&Aktualizuj rachunki kontrahentów", nullptr, false, &wlasne<&M::mnuAktualizujKontrahentow_Click>},
        {"mnuAktualizujExe", "mnuSkrypt", "Aktualizuj wersję pro&gramu", nullptr, false, &wlasne<&M::mnuAktualizujExe_Click>},
        {"mnuProwizja", "mnuDane", "&Podsumowanie prowizji", nullptr, false, &zlecenia::mnuProwizja},
        {nullptr, "mnuDane", nullptr, nullptr, false, nullptr},
        {"mnuFilePageSetup", "mnuDane", "Ustawienia &drukarki...", nullptr, false, &wlasne<&M::mnuFilePageSetup_Click>},
        {nullptr, "mnuDane", nullptr, nullptr, false, nullptr},
        {"mnuFileExit", "mnuDane", "&Koniec", nullptr, false, &wlasne<&M::mnuFileExit_Click>},

        {"mnuView", nullptr, "&Widok", nullptr, false, nullptr},
        {"mnuViewToolbar", "mnuView", "&Pasek &narzędzi", nullptr, true, &wlasne<&M::mnuViewToolbar_Click>},
        {"mnuViewStatusBar", "mnuView", "Pasek &statusu", nullptr, true, &wlasne<&M::mnuViewStatusBar_Click>},
        {"mnuDomyslne", "mnuView", "&Domyślne", nullptr, false, &wlasne<&M::mnuDomyslne_Click>},

        {"mnuTransmisja", nullptr, "&Transmisja", nullptr, false, &transmisja::mnuTransmisja},

        {"mnuArchiwum", nullptr, "&Archiwum", nullptr, false, &wlasne<&M::mnuArchiwum_Otwarcie>},
        {"mnuEdycjaTransmisji", "mnuArchiwum", "&Transmisje", nullptr, false, &transmisja::mnuEdycjaTransmisji},
        {"mnuPrzelewyArchiwalne", "mnuArchiwum", "&Przelewy", nullptr, false, nullptr},
        {"mnuPrzelewyWszystkie", "mnuPrzelewyArchiwalne", "Przelewy &wszystkie", nullptr, false, &przelewy::mnuPrzelewyWszystkie},
        {"mnuPrzelewyZrealizowane", "mnuPrzelewyArchiwalne", "Przelewy &zrealizowane", nullptr, false, &przelewy::mnuPrzelewyZrealizowane},
        {"mnuPrzelewyOdrzucone", "mnuPrzelewyArchiwalne", "Przelewy &odrzucone", nullptr, false, &przelewy::mnuPrzelewyOdrzucone},
        {"mnuPrzelewywRealizacji", "mnuPrzelewyArchiwalne", "Przelewy w &realizacji", nullptr, false, &przelewy::mnuPrzelewywRealizacji},
        {"mnuZleceniaArchiwum", "mnuArchiwum", "&Zlecenia", nullptr, false, nullptr},
        {"mnuZleceniaWszystkie", "mnuZleceniaArchiwum", "Zlecenia &wszystkie", nullptr, false, &zlecenia::mnuZleceniaWszystkie},
        {"mnuZleceniaZrealizowane", "mnuZleceniaArchiwum", "Zlecenia &zrealizowane", nullptr, false, &zlecenia::mnuZleceniaZrealizowane},
        {"mnuZleceniaOdrzucone", "mnuZleceniaArchiwum", "Zlecenia &odrzucone", nullptr, false, &zlecenia::mnuZleceniaOdrzucone},
        {"mnuKursyWalut", "mnuArchiwum", "Kursy &walut", nullptr, false, &poczta::mnuKursyWalut},
        {"mnuBiuletyn", "mnuArchiwum", "&Biuletyn", nullptr, false, &poczta::mnuBiuletyn},

        {"mnuRachunki", nullptr, "&Rachunki", nullptr, false, &rachunki::mnuRachunki},

        {"mnuBazy", nullptr, "&Bazy danych", nullptr, false, nullptr},
        {"mnuKontrahenci", "mnuBazy", "&Kontrahenci", nullptr, false, &kontrahenci::mnuKontrahenci},
        {"mnuUrzadSkarbowy", "mnuBazy", "Płatnicy &Urzędów Skarbowych", nullptr, false, &kontrahenci::mnuPlatnicyUS},
        {"mnuZagraniczni", "mnuBazy", "K&ontrahenci zagraniczni", nullptr, false, &kontrahenci::mnuKontrahenciZagraniczni},
        {nullptr, "mnuBazy", nullptr, nullptr, false, nullptr},
        {"mnuBazaBankow", "mnuBazy", "&Baza banków", nullptr, false, &mnuBazaBankow},
        {"mnuListaUs", "mnuBazy", "Lista rachunków Urzędów &Skarbowych", nullptr, false, &kontrahenci::mnuRachunkiKontrolowane},
        {"mnuFormularzeUS", "mnuBazy", "Lista &formularzy Urzędów Skarbowych", nullptr, false, &kontrahenci::mnuFormularzeUS},

        {"mnuAdministracja", nullptr, "Ad&ministracja", nullptr, false, nullptr},
        {"mnuAutoryzacje", "mnuAdministracja", "&Wzorce autoryzacji", nullptr, false, &autoryzacja::mnuAutoryzacje},
        {"mnuRSA", "mnuAdministracja", "Klucze &RSA", nullptr, false, &autoryzacja::mnuRSA},
        {"mnuDziennik", "mnuAdministracja", "&Dziennik zmian", nullptr, false, &mnuDziennik},
        {nullptr, "mnuAdministracja", nullptr, nullptr, false, nullptr},
        {"mnuRedukcja", "mnuAdministracja", "&Redukcja zapisów", nullptr, false, &db::mnuRedukcja},
        {nullptr, "mnuAdministracja", nullptr, nullptr, false, nullptr},
        {"mnuToolsOptions", "mnuAdministracja", "&Parametry...", nullptr, false, &mnuToolsOptions},
        {nullptr, "mnuAdministracja", nullptr, nullptr, false, nullptr},
        {"mnuDatafrmLista_operatorow", "mnuAdministracja", "&Operatorzy programu", nullptr, false, &autoryzacja::mnuDatafrmLista_operatorow},
        {"mnuZmianaHasla", "mnuAdministracja", "Zmiana &hasła operatora", nullptr, false, &autoryzacja::mnuZmianaHasla},
        {nullptr, "mnuAdministracja", nullptr, nullptr, false, nullptr},
        {"mnuKompakt", "mnuAdministracja", "&Kompaktowanie bazy", nullptr, false, &db::mnuKompakt},

        {"mnuHelp", nullptr, "&Pomoc", nullptr, false, nullptr},
        {"mnuHelpContents", "mnuHelp", "&Instrukcja ", nullptr, false, &mnuHelpContents},
        {"mnuHelpSearchForHelpOn", "mnuHelp", "&Szukaj ...", nullptr, false, &mnuHelpSearchForHelpOn},
        {"mnuWersje", "mnuHelp", "&Zmiany wersji", nullptr, false, &mnuWersje},
        {nullptr, "mnuHelp", nullptr, nullptr, false, nullptr},
        {"mnuHelpAbout", "mnuHelp", "&O programie", nullptr, false, &mnuHelpAbout},
    };
    return t;
}

// The last column names the row of MenuGlowne() that the button stands for; a name not found there
// leaves the button disabled. Rows with `grupa` set become checkable buttons, whose marks
// OdnowPasek() refreshes. A null `klucz` makes a separator.
const std::vector<PrzyciskPaska>& PrzyciskiPaska() {
    static const std::vector<PrzyciskPaska> t = {
        {"Przelewy", "Przelewy", "Przelewy przygotowane do wysłania", "Przelewy", true, "mnuPrzelewy"},
        {"Wyciągi", "Wyciagi", "Zakres dat za jakie przysłać historię operacji", "Wyciagi", true, "mnuWyciagi"},
        {"Poczta", "Poczta", "Poczta do banku", "Poczta", true, "mnuPoczta"},
        {"Kursy ", "Kursy walut", "Przyślij tabelę kursów walut", "Kursy", true, "mnuKursy"},
        {"Giełda", "Gielda", "Przyślij aktualne notowania giełdowe", "Gielda", true, "mnuGielda"},
        {"Dewizy", "Zlecenia", "Zlecenia dewizowe przygotowane do wysłania", "Dewizy", true, "mnuZlecenia"},
        {"Pliki", "Pliki", "Pliki do wysłania", "Pliki", true, "mnuPliki"},
        {nullptr, nullptr, nullptr, nullptr, false, nullptr},
        {"Transmisja", "Transmisja", "Transmisja danych do banku", "Transmisja", false, "mnuTransmisja"},
        {nullptr, nullptr, nullptr, nullptr, false, nullptr},
        {"Rachunki", "Rachunki", "Edycja danych dostępnych rachunków", "Rachunki", false, "mnuRachunki"},
    };
    return t;
}

namespace {

// The tables hold Polish letters in plain char literals, so these are read as UTF-8.
QString S(const char* t) { return QString::fromUtf8(t); }

// Whether an entry is a submenu is not stored but found by searching for a child. The names are
// compared as text, since equal literals need not share an address.
bool jestMenu(const char* nazwa) {
    for (const PozycjaMenu& p : MenuGlowne())
        if (p.rodzic && qstrcmp(p.rodzic, nazwa) == 0) return true;
    return false;
}

// The pictures of imlSkrypt: a coloured tile with a short sign.
QIcon obrazPaska(const QString& klucz) {
    static const std::map<QString, std::pair<QColor, QString>> znaki = {
        {QStringLiteral("Przelewy"), {QColor(0x2e, 0x7d, 0x32), QStringLiteral("zł")}},
        {QStringLiteral("Wyciagi"), {QColor(0x15, 0x65, 0xc0), QStringLiteral("≡")}},
        {QStringLiteral("Poczta"), {QColor(0x6a, 0x1b, 0x9a), QStringLiteral("✉")}},
        {QStringLiteral("Kursy"), {QColor(0xef, 0x6c, 0x00), QStringLiteral("$€")}},
        {QStringLiteral("Gielda"), {QColor(0xc6, 0x28, 0x28), QStringLiteral("↗")}},
        {QStringLiteral("Dewizy"), {QColor(0x00, 0x83, 0x8f), QStringLiteral("€")}},
        {QStringLiteral("Pliki"), {QColor(0x5d, 0x40, 0x37), QStringLiteral("▤")}},
        {QStringLiteral("Transmisja"), {QColor(0x1f, 0x4e, 0x8c), QStringLiteral("⇄")}},
        {QStringLiteral("Rachunki"), {QColor(0x45, 0x5a, 0x64), QStringLiteral("№")}},
    };
    const auto it = znaki.find(klucz);
    // A key without a picture gives an empty icon, and the button shows its text alone.
    if (it == znaki.end()) return {};
    // The tile is 30 pixels wide inside a 32 pixel transparent square, which leaves a margin of
    // one pixel on each side.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(it->second.first);
    g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f = g.font();
    f.setBold(true);
    // Signs of two characters, such as "zł", get the smaller 14 pixel font so that they fit the
    // tile; single ones get 20.
    f.setPixelSize(it->second.second.size() > 1 ? 14 : 20);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, it->second.second);
    return QIcon(p);
}

} // namespace

// --- The window -------------------------------------------------------------------

frmMain::frmMain(QWidget* rodzic) : QMainWindow(rodzic) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(PodpisProjektowy());
    setWindowIcon(QIcon(LogoProgramu(64)));
    // Closing then only hides the window and does not delete it; whoever created it decides how
    // long the object lives.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The order matters: zbudujPasek() looks up the menu's actions to decide which buttons are
    // enabled.
    zbudujMenu();
    zbudujPasek();

    sbStatusBar_ = new QStatusBar(this);
    sbStatusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    auto* panel = new QLabel(QStringLiteral("Status"), sbStatusBar_);
    panel->setObjectName(QStringLiteral("Status"));
    sbStatusBar_->addWidget(panel, 1);
    setStatusBar(sbStatusBar_);

    auto* srodek = new QWidget(this);
    srodek->setObjectName(QStringLiteral("srodek"));
    setCentralWidget(srodek);

    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::zbudujMenu() {
    std::map<QString, QMenu*> menu;
    for (const PozycjaMenu& p : MenuGlowne()) {
        // at() throws when the parent has not been built yet, so a wrong order in the table shows
        // up at once as the window is constructed.
        QMenu* gdzie = p.rodzic ? menu.at(S(p.rodzic)) : nullptr;
        if (!p.nazwa) {
            // A separator row has to name a parent, since `gdzie` is used here without a test.
            gdzie->addSeparator();
            continue;
        }
        const QString nazwa = S(p.nazwa);
        if (jestMenu(p.nazwa)) {
            QMenu* m = gdzie ? gdzie->addMenu(S(p.tekst)) : menuBar()->addMenu(S(p.tekst));
            m->setObjectName(nazwa);
            // The action that represents the submenu gets the same name, so akcja() finds the
            // entry as an action and menu() finds it as a menu.
            m->menuAction()->setObjectName(nazwa);
            menu[nazwa] = m;
            if (p.polecenie) {
                const formy::Polecenie o = p.polecenie;
                // aboutToShow comes before the submenu is drawn, so marks refreshed by the command
                // are already right when it appears. The caption is read when the command runs,
                // not when the menu is built.
                connect(m, &QMenu::aboutToShow, this, [this, o] { zObsluga(windowTitle(), [&] { uruchom(o); }); });
            }
            continue;
        }
        auto* a = new QAction(S(p.tekst), this);
        a->setObjectName(nazwa);
        if (p.skrot) a->setShortcut(QKeySequence(S(p.skrot)));
        // Checkable entries start checked, matching a toolbar and status bar that are visible at
        // first. Nothing is connected yet, so this runs no command.
        if (p.znacznik) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // An entry with neither command nor children would still be shown, but greyed.
        a->setEnabled(p.polecenie != nullptr);
        if (p.polecenie) {
            const formy::Polecenie o = p.polecenie;
            // A failure that a command does not report itself is reported with the window's caption.
            connect(a, &QAction::triggered, this, [this, o] { zObsluga(windowTitle(), [&] { uruchom(o); }); });
        }
        if (gdzie) gdzie->addAction(a);
        else menuBar()->addAction(a);
    }
}

void frmMain::zbudujPasek() {
    tbTelvano_ = new QToolBar(this);
    tbTelvano_->setObjectName(QStringLiteral("tbTelvano"));
    tbTelvano_->setMovable(false);
    tbTelvano_->setFloatable(false);
    tbTelvano_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbTelvano_->setIconSize(QSize(24, 24));
    // QMainWindow's context menu offers this action for hiding the toolbar. Disabled, it cannot
    // change the visibility without the check mark of mnuViewToolbar following.
    tbTelvano_->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, tbTelvano_);
    grupa_ = new QActionGroup(this);
    // Several buttons of the group may be checked at the same time; each shows its own state.
    grupa_->setExclusive(false);
    for (const PrzyciskPaska& b : PrzyciskiPaska()) {
        if (!b.klucz) {
            tbTelvano_->addSeparator();
            continue;
        }
        const QString klucz = S(b.klucz);
        auto* a = new QAction(obrazPaska(S(b.obraz)), S(b.tekst), this);
        a->setObjectName(klucz);
        a->setToolTip(S(b.podpowiedz));
        // This property does two jobs: przycisk() finds a button by it, and akcja() uses it to
        // leave the buttons out of its search.
        a->setProperty("klucz", klucz);
        if (b.grupa) {
            a->setCheckable(true);
            grupa_->addAction(a);
        }
        QAction* polecenie = akcja(S(b.polecenie));
        // Takes the state of the menu action as it is while the toolbar is built; a later change
        // of that action is not followed by this line.
        a->setEnabled(polecenie && polecenie->isEnabled());
        connect(a, &QAction::triggered, this, [this, klucz] { tbTelvano_ButtonClick(klucz); });
        tbTelvano_->addAction(a);
    }
}

// Searches all descendants, so it also reaches the actions that belong to submenus. The result is
// null for an unknown name.
QAction* frmMain::akcja(const QString& nazwa) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == nazwa && !a->property("klucz").isValid()) return a;
    return nullptr;
}

QMenu* frmMain::menu(const QString& nazwa) const { return findChild<QMenu*>(nazwa); }

QAction* frmMain::przycisk(const QString& klucz) const {
    for (QAction* a : tbTelvano_->actions())
        if (a->property("klucz").toString() == klucz) return a;
    return nullptr;
}

// Runs the table's command directly. It goes past the action, so neither the enabled state nor a
// check mark plays a part, and past zObsluga(), so an exception reaches the caller. An unknown
// name does nothing.
void frmMain::wykonaj(const QString& nazwa) {
    for (const PozycjaMenu& p : MenuGlowne())
        if (p.nazwa && nazwa == S(p.nazwa)) {
            if (p.polecenie) uruchom(p.polecenie);
            return;
        }
}

void frmMain::tbTelvano_ButtonClick(const QString& klucz) {
    zObsluga(windowTitle(), [&] {
        const auto& przyciski = PrzyciskiPaska();
        for (const PrzyciskPaska& b : przyciski) {
            if (!b.klucz || klucz != S(b.klucz)) continue;
            QAction* polecenie = akcja(S(b.polecenie));
            // Going through the action gives the command the same error handling as a menu click.
            // trigger() returns once the command has finished, so the marks below are set after
            // it.
            if (polecenie && polecenie->isEnabled()) polecenie->trigger();
            if (b.grupa)
                if (QAction* a = przycisk(klucz)) a->setChecked(false);
            break;
        }
        OdnowPasek();
    });
}

void frmMain::OdnowPasek() { OdnowZnaczniki(*this); }

void frmMain::uruchom(formy::Polecenie p) {
    // A command that throws skips the refresh.
    if (p(*this) == formy::PoPoleceniu::Odnow) OdnowPasek();
}

QSettings frmMain::ustawieniaOkna() {
    // QSettings cannot be copied, so this has to stay a directly returned temporary, which C++17
    // constructs in the caller's variable.
    return QSettings(QStringLiteral("klient"), QStringLiteral("klient"));
}

void frmMain::Form_Load() {
    KursorNormalny();
    QSettings s = ustawieniaOkna();
    s.beginGroup(QStringLiteral("Settings"));
    const auto twipy = [&](const char* klucz, int domyslna) {
        // The values are kept as text in twips. At 15 twips a pixel, for example, the default
        // width of 9000 would give 600 pixels and the left edge of 500 would round to 33. Text
        // that is not a number gives 0.
        return qRound(s.value(S(klucz), QString::number(domyslna)).toString().toFloat() / TwipyNaPiksel);
    };
    const int lewa = twipy("MainLeft", 500);
    const int gora = twipy("MainTop", 1000);
    const int szer = twipy("MainWidth", 9000);
    const int wys = twipy("MainHeight", 2000);
    s.endGroup();
    move(lewa, gora);
    resize(szer, wys);
    G().PinKlucza.clear();
    // Has its own guard, so that a failure is reported under this step's name. The caption is
    // still the plain one at this point.
    zObsluga(windowTitle() + QStringLiteral("JestSkrypt "), [] { JestSkrypt(); });
    OdnowPasek();
    // The window name and operator have to be in the globals before the window is constructed, as
    // the title is put together here.
    setWindowTitle(PodpisProjektowy() + QLatin1Char(' ') + G().NazwaOkna + QStringLiteral(" (") + G().OpisOperatora
                   + QLatin1Char(')'));
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (!zamkniete_) {
        // Set before the unloading starts, because another close event can arrive while it runs,
        // for instance when events are processed. Form_Unload() is thus entered once, and later
        // closes are just accepted.
        zamkniete_ = true;
        Form_Unload();
    }
    e->accept();
}

void frmMain::Form_Unload() {
    // The steps depend on their order: the other windows close while the database is still open,
    // and UruchomAktualizacje() is called when the settings are written and the database is
    // closed.
    Klepsydra();
    // Every other window, from the last opened to the first.
    const QWidgetList okna = QApplication::topLevelWidgets();
    for (qsizetype i = okna.size() - 1; i >= 0; --i) {
        QWidget* w = okna[i];
        // This window is left out because it is already closing; hidden windows are not touched.
        if (w != this && w->isVisible()) w->close();
    }
    // A minimized window keeps the placement saved earlier.
    if (!isMinimized()) {
        QSettings s = ustawieniaOkna();
        s.beginGroup(QStringLiteral("Settings"));
        // For a maximized window this is the size it would return to, so the next start does not
        // take the full screen as the normal size.
        const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
        // x() and y() include the window frame, as move() expects on loading, while width and
        // height leave it out, as resize() expects.
        s.setValue(QStringLiteral("MainLeft"), QString::number(x() * TwipyNaPiksel));
        s.setValue(QStringLiteral("MainTop"), QString::number(y() * TwipyNaPiksel));
        s.setValue(QStringLiteral("MainWidth"), QString::number(r.width() * TwipyNaPiksel));
        s.setValue(QStringLiteral("MainHeight"), QString::number(r.height() * TwipyNaPiksel));
        s.endGroup();
        // Writes the values out now, before the database and update steps.
        s.sync();
    }
    if (db::Env().polaczona()) db::Env().zamknij();
    UruchomAktualizacje(G().KatalogProgramu);
    KursorNormalny();
    PrzetworzZdarzenia();
}

// --- The window's own commands -----------------------------------------------------

void frmMain::mnuSkrypt_Otwarcie() {
    // Runs as the submenu opens, and the marks are refreshed only if Mamprawo() returns true.
    if (Mamprawo(7, true)) OdnowPasek();
}

void frmMain::mnuArchiwum_Otwarcie() { Mamprawo(15, true); }

void frmMain::mnuFilePageSetup_Click() {
    // The printer chosen here is the default printer of this program from now on.
    QPrinter drukarka;
    QPrintDialog wybor(&drukarka, this);
    wybor.setWindowTitle(QStringLiteral("Wybór drukarki"));
    // Clears the dialog's optional parts, such as the page range and the selection.
    wybor.setOptions({});
    // After a cancel, or without a printer name, PRINTER keeps its value. Nothing but the name
    // outlives this function, since `drukarka` is local.
    if (formy::PokazModalnie(wybor) == QDialog::Accepted && !drukarka.printerName().isEmpty())
        qputenv("PRINTER", drukarka.printerName().toLocal8Bit());
    OdnowPasek();
}

// Takes the same path as the window's close button, through closeEvent().
void frmMain::mnuFileExit_Click() { close(); }

void frmMain::mnuViewToolbar_Click() {
    QAction* a = akcja(QStringLiteral("mnuViewToolbar"));
    // Qt flips the check mark before it reports the click, so isChecked() is already the wanted
    // state.
    tbTelvano_->setVisible(a->isChecked());
}

void frmMain::mnuViewStatusBar_Click() {
    QAction* a = akcja(QStringLiteral("mnuViewStatusBar"));
    sbStatusBar_->setVisible(a->isChecked());
}

void frmMain::mnuDomyslne_Click() {
    // setChecked() does not emit triggered, so the click handlers do not run and the bars have to
    // be shown explicitly below.
    akcja(QStringLiteral("mnuViewToolbar"))->setChecked(true);
    akcja(QStringLiteral("mnuViewStatusBar"))->setChecked(true);
    tbTelvano_->setVisible(true);
    sbStatusBar_->setVisible(true);
    // Comes before resize(), so that the size is given to a normal window and not to a maximized
    // or minimized one. The position is left as it is.
    showNormal();
    resize(9000 / TwipyNaPiksel, 2000 / TwipyNaPiksel);
    OdnowPasek();
}

} // namespace klient::shell
