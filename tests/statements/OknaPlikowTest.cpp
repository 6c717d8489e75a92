// The statement files from the windows, wired as the program wires them at start and
// typed through as a person does: every file command of the history window and of the
// account list is enabled and opens its dialog or writes its file.
#include "BazaWyciagow.h"
#include "ModalneSkrypt.h"
#include "accounts/formy/Polecenia.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "common/Parametry.h"
#include "common/base/KatalogPlikow.h"
#include "shell/formy/Aplikacja.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

// Runs the file commands through the real windows, with the dialogs they open answered by queued
// steps. A test queues one step per modal window with modalne.potem, in the order the windows will
// appear, and then opens the outer window; that call returns once its step presses Escape. The
// outer step triggers the commands, and a nested dialog takes the next step while trigger() is
// still running. Paths for the save dialogs are taken from d->pliki in order too. A command added
// in the middle therefore needs its step, path and message at the same place in each list.
class OknaPlikowTest : public BazaWyciagowTest {
protected:
    void SetUp() override {
        BazaWyciagowTest::SetUp();
        d = &zainstalujDialogi();
        shell::UstawPolecenia();
        modalne.instaluj();
        rachunek();
        // Amounts and balances are in grosze and run on from 1000,00: 100000 + 10000 = 110000,
        // less 2000 is 108000, plus 500 is 108500. February belongs to statements 3 and 4 and
        // March to 7, so a month file and a statement file can be told apart by their number.
        operacja("2026-02-10", 10000, 110000, 3, {{"Tytul_1", "LUTY 1"}});
        operacja("2026-02-20", -2000, 108000, 4, {{"Tytul_1", "LUTY 2"}});
        operacja("2026-03-02", 500, 108500, 7,
                 {{"Typ_operacji", 217}, {"Nazwa_nadawcy_1", "ŁUCJA"}, {"MPS", "12345678901234567890123456"}});
    }
    void TearDown() override {
        // The modal handler would outlive the fixture if it were not cleared, and the steps it
        // serves capture locals of the test.
        formy::ustawObslugeModalna({});
        BazaWyciagowTest::TearDown();
    }
    // Gives null when the window has no line edit of that object name, so the names used here must
    // follow the form's.
    static QLineEdit* pole(QWidget& o, const char* nazwa) { return o.findChild<QLineEdit*>(QLatin1String(nazwa)); }
    // Ctrl+A comes first so that the typed text replaces what the field holds. Enter is optional
    // because it can move the focus or press OK.
    static void wpisz(QLineEdit* p, const QString& t, bool enter = true) {
        QTest::keyClick(p, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(p, t);
        if (enter) QTest::keyClick(p, Qt::Key_Return);
    }
    // The statement dialog as it opens on the window's current row, accepted.
    void wyciagNumer(const char* numer) {
        // The pointer is captured as it is, so the text must outlive the queued step; the callers
        // pass literals.
        modalne.potem([numer](QDialog& w) {
            EXPECT_EQ(w.objectName(), QStringLiteral("frmNumerWyciagu"));
            EXPECT_EQ(pole(w, "txtNumer")->text(), QLatin1String(numer));
            EXPECT_EQ(pole(w, "txtRok")->text(), QStringLiteral("2026"));
            QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
        });
    }
    void otworzHistorie() {
        db::Env().datRachunki(QStringLiteral("2"));
        // ASSERT_TRUE leaves this helper alone when account 12 is missing: the window is then not
        // opened, and the calling test goes on with its own checks.
        ASSERT_TRUE(db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {12}));
        rachunki::PokazHistorie(nullptr);
    }
    // The name is mostly given without an extension, because the command adds its own: mt is read
    // back as mt.sta and el as el.txt.
    QString plikW(const char* nazwa) { return katalog() + QLatin1Char('/') + QLatin1String(nazwa); }
    ScriptedDialogs* d = nullptr;
    ModalneSkrypt modalne;
};

TEST_F(OknaPlikowTest, KazdePolecenieOknaHistoriiZapisujePlik) {
    // Thirteen paths serve fourteen commands, since the definition dialog asks for none. The path
    // def0 is used up by the first user-defined save, which has no template yet and writes
    // nothing.
    d->pliki = {plikW("mt"),    plikW("csv"), plikW("el"),    plikW("elm"),  plikW("simp"), plikW("simp2"), plikW("simpd"),
                plikW("p2"),    plikW("otago"), plikW("def0"), plikW("def"), plikW("vt"),   plikW("luty")};
    modalne.potem([&](QDialog& h) {
        auto* menu = h.findChild<QMenu*>(QStringLiteral("mnuOperacjeZOkna"));
        ASSERT_NE(menu, nullptr);
        QStringList wlaczone;
        for (QAction* a : menu->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && !a->menu()) {
                EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
                wlaczone << a->objectName();
            }
        EXPECT_EQ(wlaczone.size(), 19) << wlaczone.join(QLatin1Char(' ')).toStdString();
        // Videotel leaves the window on its first row: it comes last of those that ask for statement 7.
        for (const char* n : {"mnuMT940", "mnuCSV", "mnuELIXIR", "mnuELIXIR_MPS", "mnuSimp", "mnuSimp2", "mnuSimpData",
                              "mnuPrzecinkowy2", "mnuOtago", "mnuZapiszDefiniowany", "mnuDefinicjaDefiniowanego",
                              "mnuZapiszDefiniowany", "mnuVideotel", "mt940Miesiac"})
            h.findChild<QAction*>(QLatin1String(n))->trigger();
        QTest::keyClick(&h, Qt::Key_Escape);
    });
    // Ten commands ask for a statement before the definition dialog opens, the tenth being the
    // save that finds no template. Two more ask after it.
    for (int i = 0; i < 10; ++i) wyciagNumer("7");
    modalne.potem([&](QDialog& def) {
        EXPECT_EQ(def.windowTitle(), QStringLiteral("Plik definiowany"));
        auto* t = def.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        EXPECT_EQ(t->toPlainText(), QStringLiteral("@rm|@dk|@rw@n|@top|0|@typ|@t3|@k1@k2|@k3@k4|@kk|@kw|@t1@t2@t3@t4|@bk|@rk@t4"));
        // The dialog offers the default template although none is stored, which is why the save
        // before it was refused. Accepting the typed one is what lets the second save write its
        // file.
        QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t, QStringLiteral("@dk;@kk;@k1"));
        QTest::keyClick(def.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
    });
    wyciagNumer("7");
    wyciagNumer("7");
    // The month dialog closed from its title bar goes on with the month it offered.
    modalne.potem([&](QDialog& m) {
        EXPECT_EQ(m.objectName(), QStringLiteral("frmNumerMiesiaca"));
        m.close();
    });
    otworzHistorie();

    // The mass-payment files say which file they wrote, its extension included.
    QStringList masowe;
    for (const char* n : {"simp", "simp2", "simpd", "p2", "otago"}) masowe << QStringLiteral("Zapisano plik ") + plikW(n) + ".txt";
    // The messages stand in command order: MT940, CSV and the two ELIXIR files, the five
    // mass-payment files, the save refused for want of a template, then the rest. The last one
    // counts the two February operations of the month file.
    EXPECT_EQ(d->teksty(), QStringList({"Zapisano 1 operacji ", "Zapisano 1 operacji ", "Zapisano 1 operacji ",
                                        "Zapisano 1 operacji "}) +
                               masowe + QStringList({"Brak definicji wyciągu", "Zapisano 1 operacji ", "Zapisano 2 operacji "}));
    EXPECT_TRUE(czytaj(plikW("mt.sta")).startsWith(":20:260302\r\n:25:PL11102010260000042270201111\r\n:28C:26007\r\n"));
    EXPECT_TRUE(czytaj(plikW("csv.csv")).startsWith("1 ;"));
    EXPECT_TRUE(czytaj(plikW("el.txt")).startsWith("110,20260302,500,"));
    EXPECT_TRUE(czytaj(plikW("elm.txt")).startsWith("110,20260302,500,"));
    const QByteArray simp = czytaj(plikW("simp.txt"));
    // The amount follows an empty account field: a row of type 217 is written with its sender's
    // account, missing here, and not with the virtual account it also has.
    EXPECT_TRUE(simp.startsWith("<SIMP>11102010260000042270201111,2026-03-15\r\n,500,C,PLN,2026-03-02,UZN,")) << simp.constData();
    EXPECT_TRUE(simp.endsWith("</SIMP>\"il.trn.:1 wart.trn.:5.00\"\r\n"));
    // The statement holds a single credit, so the two commands give the same bytes.
    EXPECT_EQ(czytaj(plikW("simp2.txt")), simp);
    // This kind is headed by the last operation's date and the statement number, where simp.txt
    // has today's date.
    EXPECT_TRUE(czytaj(plikW("simpd.txt")).startsWith("<SIMP>11102010260000042270201111,2026-03-02,7\r\n"));
    // The number 567890123456 is the last 12 digits of the virtual account, and the closing line
    // holds the count 1 and the total of 500 grosze. The byte \xa3 is Ł in Windows-1250; the
    // escape ends there because U is no hex digit, while a letter from A to F would be read into
    // it.
    EXPECT_EQ(czytaj(plikW("p2.txt")),
              QByteArray("0,FIRMA SP. Z O.O.,11102010260000042270201111,20260302\r\n"
                         "1,1,0,1,E,20260302,567890123456,99999,500,20260302,\xa3UCJA|||,|||,20260302/\r\n2,1,500\r\n"));
    // Both lines must carry the same identifier: 1234, the statement's date 20260302 and a closing
    // 1.
    EXPECT_EQ(czytaj(plikW("otago.txt")),
              QByteArray("01,123420260302" "1,20260315,20260302,\"11102010260000042270201111\",\"FIRMA SP. Z O.O.\",1,500,,,,,\r\n"
                         "02,\"Incoming payment\",1234202603021,\"12345678901234567890123456\",20260302,500,20260302,20260302,"
                         "\"\xa3UCJA\",\"\"\r\n"));
    // These are the balances before and after the operation: 108000 + 500 = 108500 grosze.
    EXPECT_TRUE(czytaj(plikW("vt.txt")).startsWith("\"02.03.2026\" \"11102010260000042270201111\" \"1080.00\" \"1085.00\""));
    EXPECT_FALSE(QFile::exists(plikW("def0.txt")));
    // The tag @kk writes 500 grosze as 5, without trailing zeros.
    EXPECT_EQ(czytaj(plikW("def.txt")), QByteArray("2026-03-02;5;\xa3UCJA\r\n"));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Definicja wyciągu"), QString()), QStringLiteral("@dk;@kk;@k1"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Nowa definicja wyci%'")), 1);
    const QByteArray luty = czytaj(plikW("luty.sta"));
    // The 002 is the month, not a statement: the February rows belong to statements 3 and 4.
    EXPECT_TRUE(luty.startsWith(":20:260220\r\n:25:PL11102010260000042270201111\r\n:28C:26002\r\n")) << luty.constData();
}

TEST_F(OknaPlikowTest, MiesiacMT940IOperacjeZOkna) {
    const QString luty = katalog() + QStringLiteral("/luty");
    const QString okno = katalog() + QStringLiteral("/okno.csv");
    d->pliki = {luty, okno};
    modalne.potem([&](QDialog& h) {
        auto* mt940 = h.findChild<QAction*>(QStringLiteral("mt940Miesiac"));
        ASSERT_TRUE(mt940 && mt940->isEnabled());
        mt940->trigger();
        // The cast is unchecked. It holds because the first window shown is frmHistoriaRachunku,
        // which the list of shown windows confirms below.
        auto& historia = static_cast<rachunki::frmHistoriaRachunku&>(h);
        // Writing the month file also sets the window to that month, so the CSV command that
        // follows takes the two February rows and not the March one.
        EXPECT_EQ(historia.DTPicker1()->date(), QDate(2026, 2, 1));
        EXPECT_EQ(historia.DTPicker2()->date(), QDate(2026, 2, 28));
        h.findChild<QAction*>(QStringLiteral("mnuCSVzaOkres"))->trigger();
        // Anuluj in the month dialog writes nothing.
        mt940->trigger();
        QTest::keyClick(&h, Qt::Key_Escape);
    });
    modalne.potem([&](QDialog& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Wybrany miesiąc"));
        EXPECT_EQ(pole(m, "txtNumer")->text(), QStringLiteral("2"));   // the month before today's
        EXPECT_EQ(pole(m, "txtRok")->text(), QStringLiteral("2026"));
        // A wrong month or year is reported on Enter and leaves the dialog open for another try,
        // so both mistakes can be made in a single showing of it.
        wpisz(pole(m, "txtNumer"), QStringLiteral("13"));
        EXPECT_TRUE(m.isVisible());
        pole(m, "txtRok")->setFocus();
        wpisz(pole(m, "txtRok"), QStringLiteral("2000"));
        EXPECT_TRUE(m.isVisible());
        // Typed without Enter, which in the year field would press OK while the month has still to
        // be typed again.
        wpisz(pole(m, "txtRok"), QStringLiteral("2026"), false);
        wpisz(pole(m, "txtNumer"), QStringLiteral("2"));   // on to the year, where Enter presses OK
        QTest::keyClick(pole(m, "txtRok"), Qt::Key_Return);
        EXPECT_EQ(m.result(), QDialog::Accepted);
    });
    modalne.potem([&](QDialog& m) { QTest::keyClick(m.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::Key_Space); });
    otworzHistorie();

    EXPECT_EQ(modalne.pokazane, QStringList({"frmHistoriaRachunku", "frmNumerMiesiaca", "frmNumerMiesiaca"}));
    // Two refusals and two saves; the month dialog cancelled at the end adds no message.
    EXPECT_EQ(d->teksty(), QStringList({"Nieprawidłowy numer miesiąca13", "Nieprawidłowy rok 2000", "Zapisano 2 operacji ",
                                        "Zapisano 2 operacji "}));
    const QByteArray mt = czytaj(luty + QStringLiteral(".sta"));
    EXPECT_TRUE(mt.startsWith(":20:260220\r\n:25:PL11102010260000042270201111\r\n:28C:26002\r\n")) << mt.constData();
    EXPECT_EQ(mt.count(":61:"), 2);
    // The opening balance is worked back from the first row: 110000 - 10000 = 100000 grosze. The
    // closing one is the balance of the last February row, 108000.
    EXPECT_TRUE(mt.contains(":60F:C260210PLN1000,00\r\n"));
    EXPECT_TRUE(mt.endsWith(":62F:C260220PLN1080,00\r\n"));
    const QByteArray csv = czytaj(okno);
    EXPECT_TRUE(csv.startsWith("1 ;LUTY 1;")) << csv.constData();
    EXPECT_EQ(csv.count("\r\n"), 2);
}

// The name of the file is asked before the window is touched: a cancelled save dialog
// leaves the window's filter, its rows, its row and its caption as they were, for the
// mass-payment files as for the others.
TEST_F(OknaPlikowTest, AnulowanyZapisZostawiaOknoZFiltrem) {
    const char* const polecenia[] = {"mnuSimp", "mnuSimp2", "mnuSimpData", "mnuPrzecinkowy2", "mnuOtago", "mnuMT940", "mnuCSV"};
    modalne.potem([&](QDialog& h) {
        QAction* ma = h.findChild<QAction*>(QStringLiteral("mnuFiltrMA"));
        ma->trigger();
        db::Recordset& rs = db::Env().rsdatWyciagi();
        // The filter keeps the two credits, 10000 and 500, and drops the debit of 2000. Standing
        // on the second of them makes a rewind or a lost filter show in the position or the count.
        ASSERT_EQ(rs.RecordCount(), 2);
        rs.MoveLast();
        const QString tytul = h.windowTitle();
        EXPECT_TRUE(tytul.endsWith(QStringLiteral(" (filtr)"))) << tytul.toStdString();
        for (const char* n : polecenia) {
            h.findChild<QAction*>(QLatin1String(n))->trigger();
            EXPECT_EQ(rs.RecordCount(), 2) << n;
            EXPECT_EQ(rs.AbsolutePosition(), 2) << n;
            EXPECT_EQ(h.windowTitle(), tytul) << n;
            EXPECT_TRUE(ma->isChecked()) << n;
            EXPECT_NE(h.findChild<QTableView*>(QStringLiteral("DataGrid1"))->model(), nullptr) << n;
        }
        QTest::keyClick(&h, Qt::Key_Escape);
    });
    // The statement dialog still opens and is accepted for each command. The cancelling comes
    // after it, in the save dialog, because d->pliki holds no paths.
    for (std::size_t i = 0; i < std::size(polecenia); ++i)
        modalne.potem([](QDialog& w) { QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space); });
    otworzHistorie();
    EXPECT_EQ(modalne.pokazane.size(), std::size(polecenia) + 1);
    EXPECT_TRUE(d->teksty().isEmpty()) << d->teksty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QDir(katalog()).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
}

TEST_F(OknaPlikowTest, KazdyPlikListyRachunkowOtwieraSwojeOkno) {
    operatorZPrawami(2, {5});
    ZapiszParametr(QStringLiteral("SIMP ścieżka"), katalog());
    // The stored date is the last day already covered: 2026-02-28 gives files from 2026-03-01 up
    // to today, 2026-03-15, which leaves the February rows out.
    ZapiszParametr(QStringLiteral("SIMP data od"), QStringLiteral("2026-02-28"));
    ZapiszParametr(QStringLiteral("Elixir All ścieżka"), katalog());
    ZapiszParametr(QStringLiteral("Elixir All data od"), QStringLiteral("2026-02-28"));
    modalne.potem([&](QDialog& l) {
        auto* simp = l.findChild<QPushButton*>(QStringLiteral("cmdSIMP"));
        ASSERT_NE(simp, nullptr);
        EXPECT_TRUE(simp->isEnabled());
        // The entry mnuMT940JedenPlik is checked here for being enabled but is not triggered
        // below.
        for (const char* n : {"mnuElixirMasowe", "mnuMPS210", "mnuElixirAlL", "mnuElixirAlL_2", "mnuMT940zaOkres", "mnuMT940JedenPlik"}) {
            auto* a = l.findChild<QAction*>(QLatin1String(n));
            ASSERT_NE(a, nullptr) << n;
            EXPECT_TRUE(a->isEnabled()) << n;
        }
        simp->click();
        for (const char* n : {"mnuElixirAlL", "mnuElixirMasowe", "mnuMPS210", "mnuElixirAlL_2", "mnuMT940zaOkres"})
            l.findChild<QAction*>(QLatin1String(n))->trigger();
        QTest::keyClick(&l, Qt::Key_Escape);
    });
    auto ok = [](QDialog& w) { QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space); };
    auto anuluj = [](QDialog& w) { QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::Key_Space); };
    QStringList tytuly;
    // The two accepted dialogs belong to the SIMP button and mnuElixirAlL, the four cancelled ones
    // to the commands after them. A change in the order of the triggers has to be followed here,
    // or other files would be written.
    modalne.potem([&](QDialog& w) { tytuly << w.windowTitle(); ok(w); });
    modalne.potem([&](QDialog& w) { tytuly << w.windowTitle(); ok(w); });
    for (int i = 0; i < 4; ++i) modalne.potem([&](QDialog& w) { tytuly << w.windowTitle(); anuluj(w); });
    QWidget glowne;
    // Returns after the Escape in the first step, so the locals the steps hold by reference are
    // still alive while they run.
    rachunki::mnuRachunki(glowne);

    // The six commands share one form, so the object names cannot tell them apart; the window
    // titles below do, though two commands have the same title.
    EXPECT_EQ(modalne.pokazane, QStringList({"frmListaRachunkow", "frmSIMPAll", "frmSIMPAll", "frmSIMPAll", "frmSIMPAll",
                                             "frmSIMPAll", "frmSIMPAll"}));
    EXPECT_EQ(tytuly, QStringList({"Zapis wpłat SIMP ze wszystkich rachunków", "Zapis wyciągów do pliku Elixir O ",
                                   "Zapis wyciągów do pliku Elixir O płatności masowe",
                                   "Zapis wyciągów do pliku Elixir O płatności masowe", "Zapis wyciągów do pliku Elixir O (2)",
                                   "Zapis wyciągów do pliku MT940"}));
    EXPECT_EQ(d->teksty(), QStringList({"Operacja zakończona sukcesem", "Operacja zakończona sukcesem, zapisano 1 pozycji"}));
    // The dates in the name are the range, and the closing 12 is the account's NrRach.
    EXPECT_TRUE(czytaj(plikW("SIMP_20260301_20260315_12.txt")).contains("\r\n,500,C,PLN,2026-03-02,UZN,"));
    EXPECT_TRUE(czytaj(plikW("El_20260301_20260315.pli")).startsWith("110,20260302,500,"));
}

// The folder of the account list's files: a new account has no documents folder, so its
// home folder is offered; a typed folder that is not there is made; a stored folder that
// is gone is not offered again.
TEST_F(OknaPlikowTest, FolderListyRachunkowJestAlboPowstaje) {
    operatorZPrawami(2, {5});
    QTemporaryDir dom;
    const QByteArray bylDom = qgetenv("HOME");
    // HOME is changed for the whole process, so the old value is put back once the windows have
    // closed. The new one is an empty folder, with no documents folder in it.
    qputenv("HOME", QFile::encodeName(dom.path()));
    // The date is stored without a folder for SIMP, so the dialog has to find one to offer.
    ZapiszParametr(QStringLiteral("SIMP data od"), QStringLiteral("2026-02-28"));
    const QString nowy = katalog() + QStringLiteral("/wyciagi/marzec");
    modalne.potem([&](QDialog& l) {
        auto* simp = l.findChild<QPushButton*>(QStringLiteral("cmdSIMP"));
        simp->click();
        // The removal also shows that the first save made the folder. The second click then meets
        // a stored path that is gone.
        ASSERT_TRUE(QDir(nowy).removeRecursively());
        simp->click();
        QTest::keyClick(&l, Qt::Key_Escape);
    });
    modalne.potem([&](QDialog& w) {
        EXPECT_EQ(pole(w, "Dir1")->text(), dom.path());
        // Two levels are missing, wyciagi and marzec inside it, and both have to be made.
        pole(w, "Dir1")->setText(nowy);
        QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::Key_Space);
        // This can be checked inside the step because OK has written the file by the time keyClick
        // returns.
        EXPECT_TRUE(QFile::exists(nowy + QStringLiteral("/SIMP_20260301_20260315_12.txt")));
    });
    modalne.potem([&](QDialog& w) {
        EXPECT_EQ(pole(w, "Dir1")->text(), dom.path());
        QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::Key_Space);
    });
    QWidget glowne;
    rachunki::mnuRachunki(glowne);
    qputenv("HOME", bylDom);
    EXPECT_EQ(modalne.pokazane, QStringList({"frmListaRachunkow", "frmSIMPAll", "frmSIMPAll"}));
    EXPECT_EQ(d->teksty(), QStringList({"Operacja zakończona sukcesem"}));
}

// A one-account statement file is proposed in the folder last used for its kind of file,
// else in the documents folder; never in the data folder, beside the database and the
// installation file with its key. A folder gone since is not proposed again.
TEST_F(OknaPlikowTest, AFileIsProposedInTheFolderLastUsedForItsKind) {
    const QByteArray dom = qgetenv("HOME");
    const QString nowyDom = plikW("dom");
    QDir().mkpath(nowyDom + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(nowyDom));
    // Folders remembered by earlier runs are dropped, since one of them could be proposed in place
    // of the documents folder.
    QSettings(QStringLiteral("klient"), QStringLiteral("klient")).remove(QStringLiteral("Katalogi"));
    const QString dokumenty = KatalogDokumentow();
    EXPECT_TRUE(dokumenty.startsWith(nowyDom)) << dokumenty.toStdString();
    const QString wlasny = plikW("wyciagi");
    QDir().mkpath(wlasny);
    // One answer per trigger: saved in wyciagi, cancelled, saved outside it, cancelled. An empty
    // string is a cancelled dialog, but the path it proposed is still recorded.
    d->pliki = {wlasny + QStringLiteral("/a"), QString(), plikW("b.csv"), QString()};
    modalne.potem([&](QDialog& h) {
        for (const char* n : {"mnuMT940", "mnuMT940", "mnuCSV", "mnuMT940"}) {
            // An MT940 command with three proposals already recorded is the fourth trigger, so the
            // folder disappears between the CSV save and the last MT940.
            if (qstrcmp(n, "mnuMT940") == 0 && d->proponowane.size() == 3) QDir(wlasny).removeRecursively();
            h.findChild<QAction*>(QLatin1String(n))->trigger();
        }
        QTest::keyClick(&h, Qt::Key_Escape);
    });
    // The statement dialog comes up for the cancelled saves too, hence four steps.
    for (int i = 0; i < 4; ++i) wyciagNumer("7");
    otworzHistorie();
    qputenv("HOME", dom);
    QStringList katalogi;
    for (const QString& p : d->proponowane) katalogi << QFileInfo(p).absolutePath();
    // MT940 in the documents folder, then where it went; CSV in the documents folder
    // still; MT940 again in the documents folder once its folder is gone.
    EXPECT_EQ(katalogi, (QStringList{dokumenty, wlasny, dokumenty, dokumenty}));
    EXPECT_FALSE(katalogi.contains(G().KatalogProgramu));
}

} // namespace
