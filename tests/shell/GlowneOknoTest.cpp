// The main window: its menus and toolbar by control name in both editions, the
// right tests of its commands, the toolbar dispatch, placement, closing, help, and a
// picture of the window for people to look at.
#include "OknaShell.h"
#include "common/base/Processes.h"
#include "shell/formy/GlowneOkno.h"
#include "Sciezki.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using shell::frmMain;

namespace {

// The main window is built for real and compared with two tables of expected menus and toolbar
// buttons, and its commands are then run by control name or by button key. Message boxes and modal
// dialogs are scripted by the base fixture, so a test can count what was shown. This recorder
// stands in for the process launcher and keeps the documents and programs it is asked to open,
// without opening them. Further tests cover the saved window size, the cleanup on closing and a
// picture written to disk. Values in G() are set before the window is built where its construction
// may depend on them.
struct ZapisProcesow final : Processes {
    QStringList dokumenty, programy;
    bool otworzDokument(const QString& s) override { dokumenty << s; return true; }
    bool uruchom(const QString& p, const QStringList& a) override { programy << p + QLatin1Char(' ') + a.join(QLatin1Char(' ')); return true; }
};

class GlowneOknoTest : public OknaShellTest {
protected:
    void TearDown() override {
        // Only the help test installs a recorder, but it is removed here so that it goes even when
        // that test stops early at a failed assertion.
        installProcesses(nullptr);
        OknaShellTest::TearDown();
    }
    // An operator without any right.
    void operatorBezPraw() {
        // The operator is created with no rights and made the current one by number, so each
        // command that checks a right must refuse.
        dodajOperatora(2, QStringLiteral("jan"));
        G().NumerOperatora = 2;
    }
};

// name, the menu it stands in ("" for the bar), caption, shortcut, check mark, enabled now
struct Menu { const char* nazwa; const char* rodzic; const char* tekst; const char* skrot; bool znak; bool czynne; };
// Rows are found by object name, so their order here is not checked, but the parent named in each
// row is. Submenus have rows of their own, for example mnuSkrypt inside mnuDane. The number of
// rows must equal the number of named entries in the program's table, so a new menu entry needs a
// row here too.
const Menu OczekiwaneMenu[] = {
    {"mnuDane", "", "&Dane", "", false, true},
    {"mnuSkrypt", "mnuDane", "&Skrypt połączenia", "", false, true},
    {"mnuPrzelewy", "mnuSkrypt", "&Przelewy", "F4", false, true},
    {"mnuWyciagi", "mnuSkrypt", "&Wyciągi", "", false, true},
    {"mnuPoczta", "mnuSkrypt", "P&oczta", "", false, true},
    {"mnuKursy", "mnuSkrypt", "Tabela &kursów walut", "", false, true},
    {"mnuPobierzBazeBankow", "mnuSkrypt", "Pobierz bazę &banków, rachunki kontrolowane", "", false, true},
    {"mnuGielda", "mnuSkrypt", "Notowania &giełdowe", "", false, true},
    {"mnuZlecenia", "mnuSkrypt", "&Zlecenia dewizowe", "F5", false, true},
    {"mnuPliki", "mnuSkrypt", "&Dodatkowe pliki do wysłania", "", false, true},
    {"mnuAktualizujKontrahentow", "mnuSkrypt", "&Aktualizuj rachunki kontrahentów", "", false, true},
    {"mnuAktualizujExe", "mnuSkrypt", "Aktualizuj wersję pro&gramu", "", false, true},
    {"mnuProwizja", "mnuDane", "&Podsumowanie prowizji", "", false, true},
    {"mnuFilePageSetup", "mnuDane", "Ustawienia &drukarki...", "", false, true},
    {"mnuFileExit", "mnuDane", "&Koniec", "", false, true},
    {"mnuView", "", "&Widok", "", false, true},
    {"mnuViewToolbar", "mnuView", "&Pasek &narzędzi", "", true, true},
    {"mnuViewStatusBar", "mnuView", "Pasek &statusu", "", true, true},
    {"mnuDomyslne", "mnuView", "&Domyślne", "", false, true},
    {"mnuTransmisja", "", "&Transmisja", "", false, true},
    {"mnuArchiwum", "", "&Archiwum", "", false, true},
    {"mnuEdycjaTransmisji", "mnuArchiwum", "&Transmisje", "", false, true},
    {"mnuPrzelewyArchiwalne", "mnuArchiwum", "&Przelewy", "", false, true},
    {"mnuPrzelewyWszystkie", "mnuPrzelewyArchiwalne", "Przelewy &wszystkie", "", false, true},
    {"mnuPrzelewyZrealizowane", "mnuPrzelewyArchiwalne", "Przelewy &zrealizowane", "", false, true},
    {"mnuPrzelewyOdrzucone", "mnuPrzelewyArchiwalne", "Przelewy &odrzucone", "", false, true},
    {"mnuPrzelewywRealizacji", "mnuPrzelewyArchiwalne", "Przelewy w &realizacji", "", false, true},
    {"mnuZleceniaArchiwum", "mnuArchiwum", "&Zlecenia", "", false, true},
    {"mnuZleceniaWszystkie", "mnuZleceniaArchiwum", "Zlecenia &wszystkie", "", false, true},
    {"mnuZleceniaZrealizowane", "mnuZleceniaArchiwum", "Zlecenia &zrealizowane", "", false, true},
    {"mnuZleceniaOdrzucone", "mnuZleceniaArchiwum", "Zlecenia &odrzucone", "", false, true},
    {"mnuKursyWalut", "mnuArchiwum", "Kursy &walut", "", false, true},
    {"mnuBiuletyn", "mnuArchiwum", "&Biuletyn", "", false, true},
    {"mnuRachunki", "", "&Rachunki", "", false, true},
    {"mnuBazy", "", "&Bazy danych", "", false, true},
    {"mnuKontrahenci", "mnuBazy", "&Kontrahenci", "", false, true},
    {"mnuUrzadSkarbowy", "mnuBazy", "Płatnicy &Urzędów Skarbowych", "", false, true},
    {"mnuZagraniczni", "mnuBazy", "K&ontrahenci zagraniczni", "", false, true},
    {"mnuBazaBankow", "mnuBazy", "&Baza banków", "", false, true},
    {"mnuListaUs", "mnuBazy", "Lista rachunków Urzędów &Skarbowych", "", false, true},
    {"mnuFormularzeUS", "mnuBazy", "Lista &formularzy Urzędów Skarbowych", "", false, true},
    {"mnuAdministracja", "", "Ad&ministracja", "", false, true},
    {"mnuAutoryzacje", "mnuAdministracja", "&Wzorce autoryzacji", "", false, true},
    {"mnuRSA", "mnuAdministracja", "Klucze &RSA", "", false, true},
    {"mnuDziennik", "mnuAdministracja", "&Dziennik zmian", "", false, true},
    {"mnuRedukcja", "mnuAdministracja", "&Redukcja zapisów", "", false, true},
    {"mnuToolsOptions", "mnuAdministracja", "&Parametry...", "", false, true},
    {"mnuDatafrmLista_operatorow", "mnuAdministracja", "&Operatorzy programu", "", false, true},
    {"mnuZmianaHasla", "mnuAdministracja", "Zmiana &hasła operatora", "", false, true},
    {"mnuKompakt", "mnuAdministracja", "&Kompaktowanie bazy", "", false, true},
    {"mnuHelp", "", "&Pomoc", "", false, true},
    {"mnuHelpContents", "mnuHelp", "&Instrukcja ", "", false, true},
    {"mnuHelpSearchForHelpOn", "mnuHelp", "&Szukaj ...", "", false, true},
    {"mnuWersje", "mnuHelp", "&Zmiany wersji", "", false, true},
    {"mnuHelpAbout", "mnuHelp", "&O programie", "", false, true},
};

// caption, key, tool tip, in the group, enabled now (separators at 8 and 10)
struct Przycisk { const char* tekst; const char* klucz; const char* podpowiedz; bool grupa; bool czynny; };
// Unlike the menus, the buttons are compared by position, so the order matters. A null key marks a
// separator. Caption and key may differ: the button "Dewizy" has the key "Zlecenia", and the key
// is what the dispatch takes.
const Przycisk OczekiwanyPasek[] = {
    {"Przelewy", "Przelewy", "Przelewy przygotowane do wysłania", true, true},
    {"Wyciągi", "Wyciagi", "Zakres dat za jakie przysłać historię operacji", true, true},
    {"Poczta", "Poczta", "Poczta do banku", true, true},
    // The load refreshes the request marks, which rewrites "Kursy " as "Kursy".
    {"Kursy", "Kursy walut", "Przyślij tabelę kursów walut", true, true},
    {"Giełda", "Gielda", "Przyślij aktualne notowania giełdowe", true, true},
    {"Dewizy", "Zlecenia", "Zlecenia dewizowe przygotowane do wysłania", true, true},
    {"Pliki", "Pliki", "Pliki do wysłania", true, true},
    {nullptr, nullptr, nullptr, false, false},
    {"Transmisja", "Transmisja", "Transmisja danych do banku", false, true},
    {nullptr, nullptr, nullptr, false, false},
    {"Rachunki", "Rachunki", "Edycja danych dostępnych rachunków", false, true},
};

// The menu that holds an action, by object name ("" for the bar).
QString rodzicAkcji(const frmMain& okno, QAction* a) {
    // A top-level menu's action sits in the bar itself, so the bar is asked first and gives the
    // empty name used in the table.
    if (okno.menuBar()->actions().contains(a)) return {};
    for (QMenu* m : okno.findChildren<QMenu*>())
        if (m->actions().contains(a)) return m->objectName();
    // An action found nowhere gets a name that no row uses. An empty result would pass for an
    // entry of the bar.
    return QStringLiteral("?");
}

TEST_F(GlowneOknoTest, MenuIPasekWObuEdycjach) {
    // Both editions are held to the same tables: the flag must not hide, rename or disable
    // anything.
    for (const bool terminal : {true, false}) {
        // The flag is set before the window is constructed, so the menus are built with it already
        // in force.
        G().TerminalKlienta = terminal;
        frmMain okno;
        int pozycji = 0;
        for (const Menu& m : OczekiwaneMenu) {
            SCOPED_TRACE(std::string(m.nazwa) + (terminal ? " terminal" : " pliki"));
            QAction* a = okno.akcja(QString::fromLatin1(m.nazwa));
            if (!a) {
                // No plain action has this name, so it must be a submenu; its menuAction carries
                // the caption and enabled state checked below.
                QMenu* menu = okno.menu(QString::fromLatin1(m.nazwa));
                ASSERT_NE(menu, nullptr);
                a = menu->menuAction();
            }
            ++pozycji;
            // Captions hold Polish letters and are read as UTF-8; the object names are plain
            // ASCII.
            EXPECT_EQ(a->text(), QString::fromUtf8(m.tekst));
            EXPECT_EQ(rodzicAkcji(okno, a), QString::fromLatin1(m.rodzic));
            // An empty string gives an empty key sequence, so rows without a shortcut also prove
            // that none was assigned.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(m.skrot)));
            EXPECT_EQ(a->isChecked(), m.znak);
            EXPECT_EQ(a->isEnabled(), m.czynne);
        }
        int wpisow = 0;
        // Entries without a name are left out of the count, as the table above has no rows for
        // them.
        for (const auto& p : shell::MenuGlowne()) wpisow += p.nazwa ? 1 : 0;
        // Every expected row was found above, so equal counts mean that the program's table has no
        // named entry beyond them.
        EXPECT_EQ(wpisow, pozycji);   // nothing more than the table

        auto* pasek = okno.findChild<QToolBar*>(QStringLiteral("tbTelvano"));
        ASSERT_NE(pasek, nullptr);
        const QList<QAction*> przyciski = pasek->actions();
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(przyciski.size(), int(std::size(OczekiwanyPasek)));
        for (int i = 0; i < przyciski.size(); ++i) {
            const Przycisk& p = OczekiwanyPasek[i];
            // The trace counts from 1, to match the separator positions 8 and 10 given above the
            // table.
            SCOPED_TRACE(i + 1);
            if (!p.klucz) {
                EXPECT_TRUE(przyciski[i]->isSeparator());
                continue;
            }
            EXPECT_EQ(przyciski[i]->text(), QString::fromUtf8(p.tekst));
            EXPECT_EQ(przyciski[i]->property("klucz").toString(), QString::fromLatin1(p.klucz));
            EXPECT_EQ(przyciski[i]->toolTip(), QString::fromUtf8(p.podpowiedz));
            // The buttons marked as in the group are the checkable ones; the last two commands are
            // plain buttons.
            EXPECT_EQ(przyciski[i]->isCheckable(), p.grupa);
            EXPECT_EQ(przyciski[i]->isEnabled(), p.czynny);
        }
        auto* status = okno.findChild<QStatusBar*>(QStringLiteral("sbStatusBar"));
        ASSERT_NE(status, nullptr);
        // The window was never shown, so isVisible() would be false for each of its children.
        // isVisibleTo asks whether the bar would appear once the window does.
        EXPECT_TRUE(status->isVisibleTo(&okno));
    }
}

TEST_F(GlowneOknoTest, PolecenieZTabeliJestCzynneGdyMaObsluge) {
    frmMain okno;
    for (const auto& p : shell::MenuGlowne()) {
        // Entries without a name and submenus have no command of their own and are skipped.
        if (!p.nazwa || okno.menu(QString::fromLatin1(p.nazwa))) continue;
        // The enabled state must follow from the table alone: an entry is active exactly when it
        // has a handler, so one added without a handler shows as disabled.
        EXPECT_EQ(okno.akcja(QString::fromLatin1(p.nazwa))->isEnabled(), p.polecenie != nullptr) << p.nazwa;
    }
}

TEST_F(GlowneOknoTest, PoleceniaBezPrawaPokazujaTylkoOdmowe) {
    operatorBezPraw();
    frmMain okno;
    // Each command is paired with the number of the right it asks for. The first two are menus, so
    // opening a menu is checked as well as running a command.
    const std::pair<const char*, int> polecenia[] = {
        {"mnuSkrypt", 7}, {"mnuArchiwum", 15}, {"mnuBazaBankow", 2}, {"mnuDziennik", 10},
        {"mnuRedukcja", 1}, {"mnuKompakt", 1},
    };
    for (const auto& [nazwa, prawo] : polecenia) {
        // The list is emptied in each round, so the count of one below belongs to this command
        // alone.
        dialogi->pokazane.clear();
        okno.wykonaj(QString::fromLatin1(nazwa));
        ASSERT_EQ(dialogi->pokazane.size(), 1u) << nazwa;
        // The refusal names the missing right, for example "Brak uprawnienia  (7)" for mnuSkrypt,
        // with two spaces before the bracket.
        EXPECT_EQ(dialogi->pokazane[0].tekst, QStringLiteral("Brak uprawnienia  (%1)").arg(prawo)) << nazwa;
    }
    EXPECT_TRUE(modalne.pokazane.isEmpty());   // no window opened
}

TEST_F(GlowneOknoTest, PrzyciskGrupyJestZwalnianyPoPoleceniu) {
    frmMain okno;
    QAction* poczta = okno.przycisk(QStringLiteral("Poczta"));
    // The handler is called directly, so the test sets the mark that a real click would have set
    // on a checkable button.
    poczta->setChecked(true);
    // The cancel is queued first, because the call below does not return until the dialog is
    // closed.
    modalne.anuluj();   // the mail editor it opens
    okno.tbTelvano_ButtonClick(QStringLiteral("Poczta"));
    EXPECT_FALSE(poczta->isChecked());
    okno.tbTelvano_ButtonClick(QStringLiteral("Nieznany"));   // matches nothing, refused nothing
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(GlowneOknoTest, WidokIDomyslne) {
    frmMain okno;
    okno.show();
    // Both bars start with their check mark on, so one trigger of each switches them off.
    okno.akcja(QStringLiteral("mnuViewToolbar"))->trigger();
    okno.akcja(QStringLiteral("mnuViewStatusBar"))->trigger();
    EXPECT_FALSE(okno.findChild<QToolBar*>(QStringLiteral("tbTelvano"))->isVisible());
    EXPECT_FALSE(okno.statusBar()->isVisible());
    // The window is maximised first, so the command has to leave that state as well as restore the
    // size and bring back both bars.
    okno.showMaximized();
    okno.wykonaj(QStringLiteral("mnuDomyslne"));
    EXPECT_TRUE(okno.findChild<QToolBar*>(QStringLiteral("tbTelvano"))->isVisible());
    EXPECT_TRUE(okno.statusBar()->isVisible());
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuViewToolbar"))->isChecked());
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuViewStatusBar"))->isChecked());
    EXPECT_FALSE(okno.isMaximized());
    EXPECT_EQ(okno.size(), QSize(600, 133));
}

TEST_F(GlowneOknoTest, PolozenieOknaPamietaneWTwipach) {
    {
        // The inner scopes destroy each window before the next is built, as happens between two
        // runs of the program.
        frmMain okno;   // first start of the user: the defaults
        EXPECT_EQ(okno.pos(), QPoint(33, 67));
        EXPECT_EQ(okno.size(), QSize(600, 133));
        okno.show();
        okno.move(150, 90);
        okno.resize(700, 150);
        okno.close();
    }
    QSettings s = frmMain::ustawieniaOkna();
    // Sizes are stored in twips, 15 to a pixel: 700 * 15 = 10500 and 150 * 15 = 2250.
    EXPECT_EQ(s.value(QStringLiteral("Settings/MainWidth")).toString(), QStringLiteral("10500"));
    EXPECT_EQ(s.value(QStringLiteral("Settings/MainHeight")).toString(), QStringLiteral("2250"));
    {
        frmMain okno;
        // The second window reads the stored twips back into pixels: 10500 / 15 = 700.
        EXPECT_EQ(okno.size(), QSize(700, 150));
        okno.show();
        okno.resize(500, 120);
        okno.showMinimized();
        okno.close();   // a minimised window writes nothing
    }
    // If the minimised window had saved its 500 pixels, the value would be 7500 and not the
    // earlier 10500.
    EXPECT_EQ(frmMain::ustawieniaOkna().value(QStringLiteral("Settings/MainWidth")).toString(), QStringLiteral("10500"));
}

TEST_F(GlowneOknoTest, ZamkniecieZamykaInneOknaIPolaczenie) {
    frmMain okno;
    okno.show();
    // The dialogs have no parent, so Qt does not close them together with the main window; its own
    // closing has to find them.
    QDialog pierwsze, drugie;
    pierwsze.show();
    drugie.show();
    baza();
    // The connection must be open at this point, or the last check would pass without the close
    // having done anything.
    ASSERT_TRUE(db::Env().polaczona());
    okno.close();
    EXPECT_FALSE(pierwsze.isVisible());
    EXPECT_FALSE(drugie.isVisible());
    EXPECT_FALSE(db::Env().polaczona());
}

TEST_F(GlowneOknoTest, InstrukcjaZPlikuAlboKomunikatBrakuPomocy) {
    auto zapis = std::make_unique<ZapisProcesow>();
    // The reference is taken before the pointer is moved into the installation, which keeps the
    // recorder alive while the test reads it.
    ZapisProcesow& procesy = *zapis;
    installProcesses(std::move(zapis));
    frmMain okno;
    okno.wykonaj(QStringLiteral("mnuHelpContents"));
    // The message list is not cleared in this test, so the counts grow: 1 here, 2 after the next
    // attempt and 3 once the list of changes is missing.
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_EQ(dialogi->pokazane[0].tekst,
              QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
    EXPECT_EQ(dialogi->pokazane[0].tytul, okno.windowTitle());
    EXPECT_TRUE(procesy.dokumenty.isEmpty());

    // The manual in the data folder is not the program's: still no help.
    QFile wDanych(katalog() + QStringLiteral("/tqklient.pdf"));
    ASSERT_TRUE(wDanych.open(QIODevice::WriteOnly));
    wDanych.close();
    okno.wykonaj(QStringLiteral("mnuHelpContents"));
    EXPECT_TRUE(procesy.dokumenty.isEmpty());
    EXPECT_EQ(dialogi->pokazane.size(), 2u);

    QDir(katalog()).mkpath(QStringLiteral("program"));
    // From here the manual is looked for in this folder, and the same command opens it without a
    // further message.
    G().KatalogPlikowProgramu = katalog() + QStringLiteral("/program");
    QFile pdf(katalog() + QStringLiteral("/program/tqklient.pdf"));
    // An empty file is enough, because only its presence is tested and the recorder does not read
    // it.
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    okno.wykonaj(QStringLiteral("mnuHelpContents"));
    EXPECT_EQ(procesy.dokumenty, QStringList{pdf.fileName()});
    EXPECT_EQ(dialogi->pokazane.size(), 2u);
    // No list of changes: said so, as the help commands do, and nothing is opened.
    okno.wykonaj(QStringLiteral("mnuWersje"));
    EXPECT_EQ(procesy.dokumenty.size(), 1);
    ASSERT_EQ(dialogi->pokazane.size(), 3u);
    EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Brak pliku "))) << dialogi->teksty().last().toStdString();
    EXPECT_TRUE(dialogi->teksty().last().contains(QStringLiteral("wersje.txt")));
    QFile wersje(katalog() + QStringLiteral("/program/wersje.txt"));
    ASSERT_TRUE(wersje.open(QIODevice::WriteOnly));
    wersje.close();
    okno.wykonaj(QStringLiteral("mnuWersje"));
    EXPECT_EQ(procesy.dokumenty.last(), wersje.fileName());
    EXPECT_EQ(dialogi->pokazane.size(), 3u);
    // G() is shared by the whole program, so the folder set above is cleared again.
    G().KatalogPlikowProgramu.clear();
}

TEST_F(GlowneOknoTest, ZrzutOknaDlaCzlowieka) {
    // Both texts are set before the window is built, so that it can already show them in the
    // picture.
    G().NazwaOkna = QStringLiteral("Firma Testowa");
    G().OpisOperatora = QStringLiteral("Nadzorca programu");
    frmMain okno;
    okno.show();
    const QString katalogZrzutu = katalogBudowy() + QStringLiteral("/../artifacts");
    QDir().mkpath(katalogZrzutu);
    const QString plik = QDir(katalogZrzutu).absoluteFilePath(QStringLiteral("glowne_okno.png"));
    // The picture of an earlier run is deleted, so the check at the end proves that this run wrote
    // one.
    QFile::remove(plik);
    // grab() renders the widget itself, so other windows on the screen do not get into the
    // picture.
    const QPixmap zrzut = okno.grab();
    ASSERT_FALSE(zrzut.isNull());
    EXPECT_TRUE(zrzut.save(plik));
    EXPECT_TRUE(QFile::exists(plik));
}

} // namespace
