// The list windows driven from the keyboard, offscreen: adding a counterparty through
// the Enter chain, the chooser handing its row to an editor, refusals that keep the
// edit open, the search dialog, and the right that guards every list.
#include "BazaKontrahentow.h"
#include "counterparties/formy/Polecenia.h"
#include "counterparties/formy/Wybor.h"
#include "WstawWiersz.h"
#include "common/base/Drukarka.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

namespace klient::test {
namespace {

using namespace kontrahenci;

// The commands open modal windows, so a test first queues its steps with modalne.potem and then
// calls the command, which returns once the window has closed. Each queued step serves one window,
// in the order the windows open, and ends by closing it. Checks inside a step see the boxes, the
// buttons and the focus; checks after the command see the table, the names of the windows shown
// and the messages kept in dialogi.
class OknaTest : public KontrahenciTest {
protected:
    // Without an active window focusWidget is null and there is nothing to send keys to. The
    // ASSERT leaves only this helper; the calling step goes on.
    static void aktywuj(QDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static QWidget* fokus() { return QApplication::focusWidget(); }
    // The focused widget is looked up at each call, so a run of calls follows the focus from box
    // to box.
    static void klawisz(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(fokus(), Qt::Key(k), m);
    }
    // Typed key by key (letters without diacritics: the test library types ASCII only).
    static void pisz(const QString& t) { QTest::keyClicks(fokus(), t); }
    // The focused box's text replaced by typing.
    static void zastap(const QString& t) {
        if (auto* e = qobject_cast<QLineEdit*>(fokus())) e->selectAll();
        pisz(t);
    }
    static QString pole(QDialog& d, const char* n) { return d.findChild<QLineEdit*>(QLatin1String(n))->text(); }
    // This is 38102010260000111122223333: the check digits at 0 and 1, the sort code from 2, the
    // 16 digits of the account from 10. The tests cut it at these places.
    QString konto = nrb(kBankA, QStringLiteral("0000111122223333"));
    QWidget okno;   // the window the commands are started from
};

TEST_F(OknaTest, ANewCounterpartyIsTypedThroughTheEnterChainAndSaved) {
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        EXPECT_EQ(d.windowTitle(), "Baza kontrahentów");
        klawisz(Qt::Key_Insert);
        EXPECT_EQ(fokus()->objectName(), "txtIdentyfikator");
        pisz("IB-7");
        klawisz(Qt::Key_Return);
        EXPECT_EQ(fokus()->objectName(), "txtLk");
        // The x must not get into the account: the stored one is compared with konto at the end.
        pisz(konto.left(2) + "x");
        klawisz(Qt::Key_Return);
        pisz(kBankA);
        klawisz(Qt::Key_Return);
        // Nobody typed this name; it is filled in from the sort code when that box is left.
        EXPECT_EQ(pole(d, "txtBank_1"), "PKO BP O/1 Warszawa");
        // Typed as two groups of eight with a blank between them, which the box drops.
        pisz(konto.mid(10, 8) + " " + konto.mid(18));
        klawisz(Qt::Key_Return);
        EXPECT_EQ(pole(d, "txtRachunek"), konto.mid(10));
        EXPECT_EQ(fokus()->objectName(), "txtNIP");
        pisz("123-456-32-18");
        // The dashes are gone before Enter is pressed, so the box filters during typing.
        EXPECT_EQ(pole(d, "txtNIP"), "1234563218");
        klawisz(Qt::Key_Return);
        klawisz(Qt::Key_Return);
        EXPECT_EQ(fokus()->objectName(), "txtNazwa1");
        // A new domestic row starts with a question mark as its name, so the text is selected
        // first and the typing replaces it.
        klawisz(Qt::Key_A, Qt::ControlModifier);
        pisz("ZAKLAD 7");
        // On through the name's lines, the data's source and the objection to the title line.
        for (const char* dalej : {"txtNazwa2", "txtNazwa3", "txtNazwa4", "txtZrodlo", "chkSprzeciw", "Text2"}) {
            klawisz(Qt::Key_Return);
            EXPECT_EQ(fokus()->objectName(), dalej);
        }
        pisz("za uslugi");
        klawisz(Qt::Key_Return);   // saves
        // cmdAdd showing again is the sign that the edit has ended; tests below rely on the same
        // sign.
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdAdd")->isVisible());
        EXPECT_EQ(fokus()->objectName(), "grdDataGrid");   // back on the list
        klawisz(Qt::Key_Escape);   // closes
    });
    mnuKontrahenci(okno);
    EXPECT_EQ(modalne.pokazane, QStringList{"frmKontrahenci"});
    EXPECT_EQ(dialogi->teksty(), QStringList{});
    // Kraj, Uzytkownik and zrodlo were passed over or never asked for, so they hold the values
    // given to a new row.
    EXPECT_EQ(wiersze(0, "Bank_2, Rachunek, Bank_otrzymujacy, Bank_1, NIP, Nazwa_1, Tytul_1, Kraj, Uzytkownik, zrodlo"),
              QStringList{"IB-7|" + konto + "|" + kBankA + "|PKO BP O/1 Warszawa|1234563218|ZAKLAD 7|za uslugi|POLSKA|Jan Kowalski|dane z faktury"});
    // The menu command closes the shared recordset, while the chooser leaves it open for its
    // caller.
    EXPECT_FALSE(db::Env().rsdatKontrahenci().otwarty());
}

// A whole account typed or pasted into the first of the three boxes fills all three,
// and the bank's name comes as when the sort-code box is left by hand.
TEST_F(OknaTest, AnAccountTypedOrPastedIntoTheFirstBoxFillsAllThree) {
    const QString zOdstepami = konto.left(2) + " " + konto.mid(2, 4) + " " + konto.mid(6, 4) + " " + konto.mid(10, 4)
                               + " " + konto.mid(14, 4) + " " + konto.mid(18, 4) + " " + konto.mid(22, 4);
    for (const bool wklej : {false, true}) {
        SCOPED_TRACE(wklej ? "pasted" : "typed");
        dialogi->pokazane.clear();
        modalne.potem([&](QDialog& d) {
            aktywuj(d);
            klawisz(Qt::Key_Insert);
            klawisz(Qt::Key_Return);
            ASSERT_EQ(fokus()->objectName(), "txtLk");
            if (wklej) {
                QApplication::clipboard()->setText(zOdstepami);
                klawisz(Qt::Key_V, Qt::ControlModifier);
            } else {   // key by key to the box that has the focus, as the operator types
                // pisz would send every key to the box focused at the start. Here the focus is
                // looked up for each digit, so the digits follow it out of txtLk.
                for (const QChar c : konto) QTest::keyClick(fokus(), c.toLatin1());
            }
            EXPECT_EQ(pole(d, "txtLk"), konto.left(2));
            EXPECT_EQ(pole(d, "txtNumerBanku"), kBankA);
            EXPECT_EQ(pole(d, "txtRachunek"), konto.mid(10));
            EXPECT_EQ(pole(d, "txtBank_1"), "PKO BP O/1 Warszawa");
            // Both ways end in the last box, not in the one where the input began.
            EXPECT_EQ(fokus()->objectName(), "txtRachunek");
            d.findChild<QLineEdit*>("txtNazwa1")->setText("ZAKLAD 7");
            d.findChild<QPushButton*>("cmdUpdate")->click();
            klawisz(Qt::Key_Escape);
        });
        mnuKontrahenci(okno);
        EXPECT_EQ(dialogi->teksty(), QStringList{});
        EXPECT_EQ(tekst("SELECT Rachunek FROM Kontrahenci"), konto);
        // The query above reads Rachunek without naming a row, so the first pass must leave none
        // for the second.
        sql("DELETE FROM Kontrahenci");
    }
}

TEST_F(OknaTest, ARefusedSaveKeepsTheEditOpenAndEscCancelsIt) {
    kontrahent({{"Nazwa_1", "ALFA"}, {"NIP", "0"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}});
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        d.findChild<QPushButton*>("cmdEdit")->click();
        auto* numer = d.findChild<QLineEdit*>("txtNumerBanku");
        numer->setText("10201");
        d.findChild<QPushButton*>("cmdUpdate")->click();
        EXPECT_EQ(dialogi->teksty(), QStringList{"Zła długość numeru banku "});
        EXPECT_EQ(fokus(), numer);
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdUpdate")->isVisible());
        klawisz(Qt::Key_Escape);   // cancels the edit, the window stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdEdit")->isVisible());
        EXPECT_EQ(pole(d, "txtCalyRachunek"), konto);
        klawisz(Qt::Key_Escape);
    });
    mnuKontrahenci(okno);
    EXPECT_EQ(tekst("SELECT Bank_otrzymujacy FROM Kontrahenci"), kBankA);
}

TEST_F(OknaTest, TheChooserStandsOnTheRecipientAndHandsTheCleanedRowToTheEditor) {
    kontrahent({{"Nazwa_1", "ALFA"}, {"NIP", "0"}, {"Rachunek", konto}});
    const qint64 beta = kontrahent({{"Nazwa_1", "BETA, SPÓŁKA"}, {"NIP", "0"}, {"Rachunek", konto}});
    kontrahent({{"Nazwa_1", "GAMMA"}, {"NIP", "0"}, {"Rachunek", konto}});
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        EXPECT_EQ(pole(d, "txtNazwa1"), "ALFA");   // "BETA, SPÓŁKA" was not the recipient's name
        EXPECT_FALSE(d.findChild<QPushButton*>("cmdClose")->isVisible());
        d.findChild<QTableView*>("grdDataGrid")->setFocus();
        klawisz(Qt::Key_Down);
        EXPECT_EQ(pole(d, "txtNazwa1"), "BETA, SPÓŁKA");
        klawisz(Qt::Key_Return);
    });
    // NIKT matches no name, so the window opens on the first row and one Down reaches BETA.
    const auto wybrany = wybierzKontrahenta(nullptr, "NIKT");
    ASSERT_TRUE(wybrany.has_value());
    EXPECT_EQ(*wybrany, beta);
    // The chooser leaves the shared recordset open on the chosen row for the editor that called
    // it, and the caller has to close it. The comma has become a blank both there and in the
    // table, so the cleaning was saved, not just shown.
    db::Recordset& rs = db::Env().rsdatKontrahenci();
    ASSERT_TRUE(rs.otwarty());
    EXPECT_EQ(rs.tekst("Nazwa_1"), "BETA  SPÓŁKA");
    EXPECT_EQ(tekst("SELECT Nazwa_1 FROM Kontrahenci WHERE Numer_kontrahenta = ?", {beta}), "BETA  SPÓŁKA");
    rs.Close();

    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        EXPECT_EQ(pole(d, "txtNazwa1"), "GAMMA");
        klawisz(Qt::Key_Escape);
    });
    EXPECT_FALSE(wybierzKontrahenta(nullptr, "GAMMA").has_value());
    // Esc returns no number, and the global flag must say the same.
    EXPECT_FALSE(G().WybranoKontrahenta);
}

TEST_F(OknaTest, TheNameSearchMovesTheListAndAnulujGoesBack) {
    kontrahent({{"Nazwa_1", "ALFA"}, {"Nazwa_2", "druga linia"}, {"NIP", "0"}, {"Rachunek", konto}});
    kontrahent({{"Nazwa_1", "BETA"}, {"NIP", "0"}, {"Rachunek", konto}});
    kontrahent({{"Nazwa_1", "O'NEIL"}, {"NIP", "0"}, {"Rachunek", konto}});
    // Keys go to the named control: a nested modal form does not take the focus offscreen.
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        auto* siatka = d.findChild<QTableView*>("grdDataGrid");
        // F3 opens the search as a nested modal window, so this call returns only after the queued
        // search step has closed it. The next line therefore sees the row on which the search
        // ended.
        QTest::keyClick(siatka, Qt::Key_F3);
        EXPECT_EQ(pole(d, "txtNazwa1"), "O'NEIL");
        // The second search moves up to BETA and is cancelled, so the list must be back on O'NEIL.
        QTest::keyClick(siatka, Qt::Key_F3);
        EXPECT_EQ(pole(d, "txtNazwa1"), "O'NEIL");
        QTest::keyClick(siatka, Qt::Key_Escape);
    });
    modalne.potem([&](QDialog& s) {   // the first search: found by the second name line, then an apostrophe
        auto* tekst = s.findChild<QLineEdit*>("txtTekst");
        EXPECT_EQ(tekst->text(), "ALFA");
        tekst->selectAll();
        // The word linia stands inside the second name line of ALFA, and o'n finds O'NEIL in spite
        // of the small letters and the apostrophe. lblTekst2 shows the row found, lblTekst1 the
        // one before it and lblTekst3 the one after, which is empty at the end of the list.
        QTest::keyClicks(tekst, "linia");
        EXPECT_EQ(s.findChild<QLabel*>("lblTekst2")->text(), "ALFA ; druga linia");
        tekst->selectAll();
        QTest::keyClicks(tekst, "o'n");
        EXPECT_EQ(s.findChild<QLabel*>("lblTekst2")->text(), "O'NEIL ; ");
        EXPECT_EQ(s.findChild<QLabel*>("lblTekst1")->text(), "BETA ; ");
        EXPECT_EQ(s.findChild<QLabel*>("lblTekst3")->text(), "");
        QTest::keyClick(tekst, Qt::Key_Return);
    });
    modalne.potem([&](QDialog& s) {   // the second: a move, then Anuluj
        auto* tekst = s.findChild<QLineEdit*>("txtTekst");
        QTest::keyClick(tekst, Qt::Key_Up);
        // The box follows the move: Up from O'NEIL, the row the first search chose, puts BETA in
        // it.
        EXPECT_EQ(tekst->text(), "BETA");
        EXPECT_EQ(s.findChild<QLabel*>("lblTekst2")->text(), "BETA ; ");
        QTest::keyClick(tekst, Qt::Key_Escape);
    });
    mnuKontrahenci(okno);
    EXPECT_EQ(modalne.pokazane, (QStringList{"frmKontrahenci", "frmSzukajKontrahenta", "frmSzukajKontrahenta"}));
}

TEST_F(OknaTest, TheInformationCardPrintsTheCurrentCounterpartyAndNothingForAnEmptyList) {
    DrukarkaRejestrujaca& druk = zainstalujDrukarkeRejestrujaca();
    const auto drukujInfo = [](QDialog& d) {
        QAction* a = d.findChild<QAction*>("mnuDrukujInfo");
        ASSERT_TRUE(a);
        a->trigger();
    };
    // An empty list: nothing is printed and nothing is asked.
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        drukujInfo(d);
        klawisz(Qt::Key_Escape);
    });
    mnuKontrahenci(okno);
    // The recorder keeps the calls as well as the lines; with no current row there is not even a
    // call.
    EXPECT_TRUE(druk.wywolania.isEmpty());
    EXPECT_EQ(dialogi->teksty(), QStringList{});

    kontrahent({{"Nazwa_1", "ALFA"}, {"NIP", "0"}, {"Rachunek", konto}});
    kontrahent({{"Nazwa_1", "BETA"}, {"NIP", "0"}, {"Rachunek", konto}, {"Tytul_1", "ZA USLUGI"},
                {"Uzytkownik", "Jan Kowalski"}, {"zrodlo", "dane z faktury"}, {"sprzeciw", true}});
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        d.findChild<QTableView*>("grdDataGrid")->setFocus();
        klawisz(Qt::Key_Down);
        EXPECT_EQ(pole(d, "txtNazwa1"), "BETA");
        drukujInfo(d);
        klawisz(Qt::Key_Escape);
    });
    mnuKontrahenci(okno);
    const QStringList l = druk.linie;
    // The card has a fixed layout, so its lines are checked by index. An empty name line still
    // prints its margin of ten blanks, which keeps the later lines in place. A wrong count stops
    // the test before the indexes below are used.
    ASSERT_EQ(l.size(), 36);
    EXPECT_EQ(l[6], QString(40, ' ') + "Karta informacji o kontrahencie");
    EXPECT_EQ(l.mid(9, 4), (QStringList{"          BETA", QString(10, ' '), QString(10, ' '), QString(10, ' ')}));
    EXPECT_EQ(l[15], QString(10, ' ') + konto);
    EXPECT_EQ(l[18], "          ZA USLUGI");
    EXPECT_EQ(l[24], "          Jan Kowalski");
    EXPECT_EQ(l[28], "          dane z faktury");
    EXPECT_EQ(l[30], "  Sprzeciw na wykorzystanie danych w celach marketingowych: Tak");
    EXPECT_EQ(druk.wywolania.last(), "koniec");
    EXPECT_EQ(dialogi->teksty(), QStringList{});
    // Takes the recorder out again, so that later tests do not print into it.
    installDrukarka(nullptr);
}

TEST_F(OknaTest, ForeignAndPayerListsTestTheRightLikeTheDomesticOne) {
    sql("DELETE FROM Hasla WHERE Numer = 2");
    zalogujOperatora(baza(), 2, {});
    // Each command must refuse before it opens a window: three messages and no window.
    for (auto polecenie : {&mnuKontrahenci, &mnuKontrahenciZagraniczni, &mnuPlatnicyUS}) polecenie(okno);
    EXPECT_EQ(modalne.pokazane, QStringList{});
    EXPECT_EQ(dialogi->teksty(), QStringList(3, "Brak uprawnienia  (2)"));
    dialogi->pokazane.clear();
    // Opened as a chooser (no test at opening), the window's own commands still ask for the right.
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        klawisz(Qt::Key_Insert);
        EXPECT_TRUE(d.findChild<QPushButton*>("cmdAdd")->isVisible());
        klawisz(Qt::Key_Escape);
    });
    EXPECT_FALSE(wybierzKontrahentaZagranicznego(nullptr).has_value());
    EXPECT_EQ(dialogi->teksty(), QStringList{"Brak uprawnienia  (2)"});
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Kontrahenci"), 0);
}

TEST_F(OknaTest, AForeignCounterpartyNeedsItsSwiftCode) {
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        klawisz(Qt::Key_Insert);
        EXPECT_EQ(fokus()->objectName(), "txtNIP");
        pisz("12ab3");
        EXPECT_EQ(pole(d, "txtNIP"), "123");
        d.findChild<QLineEdit*>("txtNazwa1")->setText("Müller GmbH");
        // Given in small letters here; the stored account is DE89370400440532013000.
        d.findChild<QLineEdit*>("txtRachunek")->setText("de89370400440532013000");
        d.findChild<QPushButton*>("cmdZapisz")->click();
        // The message speaks of the first line of the bank's name, yet the focus goes to txtSWIFT:
        // what is typed there is stored in Bank_1.
        EXPECT_EQ(dialogi->teksty(), QStringList{"Pusty pierwszy wiersz z nazwą banku"});
        EXPECT_EQ(fokus()->objectName(), "txtSWIFT");
        pisz("COBADEFFXXX");
        klawisz(Qt::Key_Z, Qt::AltModifier);   // Zapisz by its access key, the focus in the box
        // An access key clicks the button through animateClick, which finishes on a timer, so the
        // test has to wait for the save.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.findChild<QPushButton*>("cmdAdd")->isVisible(); }));
        EXPECT_EQ(fokus()->objectName(), "grdDataGrid");   // back on the list, not on the next button
        klawisz(Qt::Key_Escape);
    });
    mnuKontrahenciZagraniczni(okno);
    EXPECT_EQ(wiersze(2, "Nazwa_1, NIP, Rachunek, Bank_1, Kraj, Bank_otrzymujacy"),
              QStringList{"Müller GmbH|123|DE89370400440532013000|COBADEFFXXX|NIEMCY|11111111"});
}

TEST_F(OknaTest, ThePayerChooserReturnsToTheLastChosenPayerByItsNumber) {
    const QVariantMap p{{"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}, {"PESEL", "44051401359"}, {"Typ_2_dokumentu", "P"}};
    // v starts as a copy of p, so the payers differ in name only and nothing but the name can
    // order them apart from their numbers.
    auto platnik = [&](const char* nazwa) {
        QVariantMap v = p;
        v.insert("Nazwa_1", nazwa);
        return kontrahent(v, 4);
    };
    platnik("BBB");
    const qint64 c = platnik("CCC");
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        EXPECT_EQ(pole(d, "txtNazwa1"), "BBB");
        d.findChild<QTableView*>("grdDataGrid")->setFocus();
        klawisz(Qt::Key_End);
        klawisz(Qt::Key_Return);   // "&Wybierz" is the default button
    });
    EXPECT_EQ(wybierzPlatnika(nullptr), c);
    db::Env().rsdatUS().Close();
    // The order is now AAA, BBB, CCC: a remembered position would land on BBB, while the
    // remembered number finds CCC.
    platnik("AAA");   // the chosen payer is now third in the list
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        EXPECT_EQ(pole(d, "txtNazwa1"), "CCC");
        klawisz(Qt::Key_Escape);
    });
    // Opened from the menu, not as a chooser, the list still goes to the payer chosen last.
    mnuPlatnicyUS(okno);
    EXPECT_EQ(modalne.pokazane, (QStringList{"frmUrzadSkarbowy", "frmUrzadSkarbowy"}));
}


TEST_F(OknaTest, PayerAndControlledAccountGridsShowAccountsThroughTheMask) {
    kontrahent({{"Nazwa_1", "PLATNIK"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}, {"PESEL", "44051401359"},
                {"Typ_2_dokumentu", "P"}}, 4);
    // 24 digits, two short of a full account: the mask fills from the right and leaves three
    // blanks in front, for the two missing digits and the blank after them.
    WstawWiersz(baza(), "RachKontr", {{"Rachunek", "101000712223147244000000"}, {"Typ", "U"}, {"Nazwa", "US 1"}});
    const QString maskaKonta = konto.left(2) + " " + konto.mid(2, 4) + " " + konto.mid(6, 4) + " " + konto.mid(10, 4) + " "
                               + konto.mid(14, 4) + " " + konto.mid(18, 4) + " " + konto.mid(22, 4);
    const struct {
        const char* siatka;
        int kolumna;
        QString tekst;
    } siatki[] = {{"grdDataGrid", 1, maskaKonta}, {"DataGrid1", 0, "   1010 0071 2223 1472 4400 0000"}};
    // Both steps are queued before either window opens, so siatki must list the grids in the order
    // in which the commands are called below. The steps refer to its elements and run after this
    // loop, so the array has to live until then.
    for (const auto& s : siatki) {
        modalne.potem([&](QDialog& d) {
            aktywuj(d);
            auto* g = d.findChild<QTableView*>(s.siatka);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->model()->index(0, s.kolumna).data().toString(), s.tekst);
            klawisz(Qt::Key_Escape);
        });
    }
    mnuPlatnicyUS(okno);
    mnuRachunkiKontrolowane(okno);
    EXPECT_EQ(modalne.pokazane, (QStringList{"frmUrzadSkarbowy", "frmRachunkiKontrolowane"}));
}

// The "0" stored for a counterparty without a NIP shows empty, in the list and in its box;
// a NIP of its own shows as stored.
TEST_F(OknaTest, AnEmptyNipShowsEmptyNotZero) {
    kontrahent({{"Nazwa_1", "BEZ NIP"}, {"NIP", "0"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}});
    kontrahent({{"Nazwa_1", "Z NIP"}, {"NIP", "1234563218"}, {"Rachunek", konto}, {"Bank_otrzymujacy", kBankA}});
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        auto* g = d.findChild<QTableView*>("grdDataGrid");
        ASSERT_NE(g, nullptr);
        QStringList pokazane;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            // Making the row current is what brings its NIP into txtNIP; otherwise every row would
            // be paired with the same box text.
            g->setCurrentIndex(g->model()->index(r, 0));
            // Column 0 is the name and column 2 the NIP, so a row without one reads BEZ NIP=/ with
            // nothing on either side of the slash.
            pokazane << g->model()->index(r, 0).data().toString() + "=" + g->model()->index(r, 2).data().toString() + "/"
                            + pole(d, "txtNIP");
        }
        EXPECT_EQ(pokazane, (QStringList{"BEZ NIP=/", "Z NIP=1234563218/1234563218"}));
        klawisz(Qt::Key_Escape);
    });
    mnuKontrahenci(okno);
}

// Each list window, with its whole row of buttons, fits a screen 1280 pixels wide.
TEST_F(OknaTest, EachListWindowFitsAScreen1280PixelsWide) {
    for (auto polecenie : {&mnuKontrahenci, &mnuKontrahenciZagraniczni, &mnuPlatnicyUS}) {
        modalne.potem([&](QDialog& d) {
            aktywuj(d);
            // frameGeometry counts the window frame too, so the limit is on the space taken on the
            // screen.
            EXPECT_LE(d.frameGeometry().width(), 1280) << d.objectName().toStdString();
            klawisz(Qt::Key_Escape);
        });
        polecenie(okno);
    }
    EXPECT_EQ(modalne.pokazane, (QStringList{"frmKontrahenci", "frmZagraniczniKontrahenci", "frmUrzadSkarbowy"}));
}

// The foreign bank's name keeps the lines it is typed in: Enter in the box starts a new
// line, as in the mail's text, and the name is stored with CR LF between its lines, each
// counted as its two characters in the limit of 105; Tab leaves the box. The name comes
// back in its lines when the row is shown again.
TEST_F(OknaTest, TheForeignBankNameKeepsItsLinesWithinItsLimitOf105Characters) {
    modalne.potem([&](QDialog& d) {
        aktywuj(d);
        klawisz(Qt::Key_Insert);
        auto* bank = d.findChild<QPlainTextEdit*>("txtNazwaBanku");
        ASSERT_NE(bank, nullptr);
        d.findChild<QLineEdit*>("txtNazwa1")->setText("Müller GmbH");
        d.findChild<QLineEdit*>("txtRachunek")->setText("DE89370400440532013000");
        d.findChild<QLineEdit*>("txtSWIFT")->setText("COBADEFFXXX");
        bank->setFocus();
        pisz("DEUTSCHE BANK");
        klawisz(Qt::Key_Return);
        pisz("BERLIN");
        EXPECT_EQ(bank->toPlainText(), "DEUTSCHE BANK\nBERLIN");
        EXPECT_EQ(fokus(), bank);
        EXPECT_TRUE(d.isVisible());
        klawisz(Qt::Key_Return);
        // Lines of 13 and 6 characters and two breaks of two make 23, which leaves 82: Filiale and
        // its blank take 8, and 74 of the 100 letters x fit.
        pisz("Filiale " + QString(100, 'x'));
        // A break is one character in this text but two when stored, so the breaks are added once
        // more: 103 and 2 make 105.
        EXPECT_EQ(bank->toPlainText().size() + bank->toPlainText().count('\n'), 105);
        klawisz(Qt::Key_Tab);   // Tab leaves the box
        EXPECT_NE(fokus(), bank);
        d.findChild<QPushButton*>("cmdZapisz")->click();
        EXPECT_TRUE(bank->toPlainText().startsWith("DEUTSCHE BANK\nBERLIN\nFiliale xx"));
        klawisz(Qt::Key_Escape);
    });
    mnuKontrahenciZagraniczni(okno);
    const QString zapisana = tekst("SELECT Bank_2 FROM Kontrahenci WHERE Typ = 2");
    EXPECT_EQ(zapisana.size(), 105);
    EXPECT_TRUE(zapisana.startsWith("DEUTSCHE BANK\r\nBERLIN\r\nFiliale xxx")) << zapisana.toStdString();
    EXPECT_TRUE(zapisana.endsWith('x'));
    modalne.potem([&](QDialog& d) {
        // This step sends no keys, so the window need not be active, and reject closes it.
        EXPECT_TRUE(d.findChild<QPlainTextEdit*>("txtNazwaBanku")->toPlainText().startsWith("DEUTSCHE BANK\nBERLIN\nFiliale"));
        d.reject();
    });
    mnuKontrahenciZagraniczni(okno);
}

} // namespace
} // namespace klient::test
