// The account list printouts and the table of an authorization pattern set: rows laid to
// their columns, 61 rows a page, the closing signature lines, the set's row kept.
#include "printing/ListyRachunkow.h"
#include "printing/TabelaAutoryzacji.h"

#include "printing/formy/UstawWydruki.h"
#include "authorization/formy/frmAutoryzacje.h"

#include "../transfers/BazaPrzelewow.h"
#include "common/base/Drukarka.h"
#include "db/Recordset.h"

#include <QPushButton>
#include <QTest>

using namespace klient;
using namespace klient::wydruki;
using namespace klient::test;

namespace {

// Prints account lists and the table of authorization patterns into a recording printer and checks
// the columns, page breaks and closing lines. Accounts or persons go into the database first, then
// a query fills the shared recordset, which is passed to the printout. The printouts read all its
// rows and put it back on the row where it stood. The last test reaches the pattern table through
// its window instead, where the print button depends on the printouts having been installed
// beforehand.
class ListyRachunkowTest : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        dialogi = &zainstalujDialogi();
        G().DomyslnyFont = QStringLiteral("Courier New");
        G().WielkoscFontu = 10;
        d = &zainstalujDrukarkeRejestrujaca();
    }
    // Opens the member recordset, so the returned reference stays valid for the whole test.
    // Accounts must be added before the call, because the query runs here; rs is closed first when
    // a test needs it a second time.
    db::Recordset& rachunki() {
        rs.Open(baza(), QStringLiteral("SELECT * FROM Rachunki ORDER BY NrRach"));
        return rs;
    }
    // Skips the nine lines of the page header, so index 0 is the top rule of the table.
    QStringList tabela() const { return d->linie.mid(9); }
    db::Recordset rs;
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(ListyRachunkowTest, AccountNumberPatternFillsFromTheRight) {
    // 26 digits and 6 spaces make 32 characters. Shorter numbers are filled from the right and
    // keep that width, while characters beyond the pattern are put in front, so the AB number
    // grows to 34.
    EXPECT_EQ(RachunekWzorem("11102010260000042270201111"), "11 1020 1026 0000 0422 7020 1111");
    EXPECT_EQ(RachunekWzorem("12345"), "                          1 2345");
    EXPECT_EQ(RachunekWzorem("AB11102010260000042270201111"), "AB11 1020 1026 0000 0422 7020 1111");
    EXPECT_EQ(RachunekWzorem(""), QString(32, ' '));
}

TEST_F(ListyRachunkowTest, PlainListRowsAndClosingLines) {
    // Saldo is given in ten-thousandths, so 50000 prints as 5,00, but Srodki is given in whole
    // units and 1234567.891 prints as 1 234 567,89. The identifier is longer than its column and
    // is cut to 15 characters.
    rachunek("11102010260000042270201111", 1, true, {}, {{"Identyfikator", "IDENTYFIKATOR-DLUGI12"}, {"Saldo", 50000},
              {"Srodki", 1234567.891}, {"Data_ksiegowania", "2026-03-14"}});
    rachunek("12345", 2, true, {}, {{"Identyfikator", QVariant()}, {"Waluta", "EUR"}});
    db::Recordset& r = rachunki();
    // Starting on the last row shows that the list goes back to the first account by itself and
    // afterwards returns here.
    r.MoveLast();
    DrukujListeRachunkow(r);
    EXPECT_EQ(r.liczba("NrRach"), 2);
    EXPECT_EQ(d->wywolania.mid(1, 2), (QStringList{"czcionka Courier New", "rozmiar 12"}));
    EXPECT_TRUE(d->wywolania.contains("rozmiar 9"));
    EXPECT_EQ(d->linie[6].trimmed(), "Lista rachunków");
    const QString ramka = "+--------------------------------+---------------+----------+----------------------+-------------------+";
    const QStringList t = tabela();
    ASSERT_EQ(t.size(), 11);
    EXPECT_EQ(t.mid(0, 3), (QStringList{ramka,
        "| Rachunek                       | Identyfikator |Księgowany| Saldo                | Dost. środki      |", ramka}));
    // The columns before the balance take 1 + 32 + 1 + 15 + 1 + 10 + 1 = 61 characters. The
    // balance is set right in 18 of its 22 places, so PLN starts at 61 + 15 = 76.
    EXPECT_EQ(t[3], "|11 1020 1026 0000 0422 7020 1111|IDENTYFIKATOR-D|2026-03-14|" + QStringLiteral("   5,00 PLN").rightJustified(18) +
                        "    |" + QStringLiteral(" 1 234 567,89 PLN").rightJustified(18) + " |");
    EXPECT_EQ(t[3].size(), 104);
    EXPECT_EQ(t[3].indexOf("PLN"), 76);   // the balance ends in column 79
    EXPECT_TRUE(t[4].startsWith("|                          1 2345|" + QString(15, ' ') + "|"));
    EXPECT_EQ(t.mid(5), (QStringList{ramka, "", "", "", QString(60, ' ') + QString(21, '.'), QString(60, ' ') + "      Sporządził"}));
}

TEST_F(ListyRachunkowTest, ListWithNamesAddsASecondLineOnlyForNamesThreeAndFour) {
    // The first account keeps the default names three and four and gets a second line; the second
    // has both null and takes a single one. That makes 3 heading lines, 3 rows, a rule, 3 blanks
    // and 2 signature lines: 12.
    rachunek("11102010260000042270201111", 1, true, {}, {{"Saldo", -50000}, {"Identyfikator", "ABCDEFGHIJKLMNO"}, {"Data_ksiegowania", "2026-03-14"}});
    rachunek("22102010260000042270201111", 2, true, {}, {{"Nazwa_nadawcy_3", QVariant()}, {"Nazwa_nadawcy_4", QVariant()}});
    db::Recordset& r = rachunki();
    DrukujListeRachunkowZOpisem(r);
    EXPECT_TRUE(d->wywolania.contains("rozmiar 8"));
    const QStringList t = tabela();
    ASSERT_EQ(t.size(), 12);
    EXPECT_EQ(t[0].size(), 147);
    EXPECT_EQ(t[1].size(), 147);
    // The identifier has 10 places here instead of 15. The minus stands before the padded number,
    // and names one and two are joined with nothing between them. The columns add up to 75 + 1 +
    // 70 + 1 = 147.
    EXPECT_EQ(t[3], ("|11 1020 1026 0000 0422 7020 1111|ABCDEFGHIJ|2026-03-14|" +
                     QStringLiteral("-   5,00").rightJustified(15) + " PLN").leftJustified(75) + "|" +
                        QStringLiteral("FIRMA TESTOWA SP. Z O.O.UL. DŁUGA 5").leftJustified(70) + "|");
    EXPECT_EQ(t[4], QStringLiteral("|                                |          |          |                   |00-950 WARSZAWA").leftJustified(146) + "|");
    EXPECT_TRUE(t[5].startsWith("|22 1020"));
    EXPECT_EQ(t[6], t[0]);
    // This list is wider, so the signature moves from column 60 to 100.
    EXPECT_EQ(t[10], QString(100, ' ') + QString(21, '.'));
}

TEST_F(ListyRachunkowTest, SixtyOneAccountsAPage) {
    for (int i = 1; i <= 62; ++i) rachunek(QString::number(i), i, true, {});
    db::Recordset& r = rachunki();
    DrukujListeRachunkow(r);
    const QStringList t = tabela();
    // After 3 heading lines and 61 rows the page closes at index 64: a rule, three blanks and the
    // page number. The headings follow at 69, and account 62 at 3 + 61 + 8 = 72.
    EXPECT_EQ(t.mid(3 + 61, 5), (QStringList{t[0], "", "", "", "Strona: 1"}));
    EXPECT_EQ(t.mid(3 + 61 + 5, 3), (QStringList{t[0], t[1], t[0]}));
    EXPECT_TRUE(t[3 + 61 + 8].contains("    62|"));
    EXPECT_EQ(d->wywolania.count("nowa strona"), 1);
    EXPECT_FALSE(t.contains("Strona: 2"));
}

TEST_F(ListyRachunkowTest, NoAccountsPrintNothingAndNoPrinterIsReported) {
    DrukujListeRachunkow(rachunki());
    EXPECT_TRUE(d->wywolania.isEmpty());
    // The recordset was opened while the table was empty, so it is closed and the query run again
    // to see the new account.
    rs.Close();
    rachunek("1", 1, true, {});
    // With no printer installed there is nothing to record into, so from here on the dialogs are
    // checked and d is left alone.
    installDrukarka(nullptr);
    DrukujListeRachunkowZOpisem(rachunki());
    ASSERT_EQ(dialogi->pokazane.size(), 1u);   // the page header reports it once
    EXPECT_TRUE(dialogi->teksty().front().contains("Brak zainstalowanej drukarki"));
}

// Takes the recorder, the dialogs, the recordset and tabela() from the account list tests and adds
// a query for persons. Both queries open the same rs, so a test uses one or the other.
class TabelaAutoryzacjiTest : public ListyRachunkowTest {
protected:
    // Selects the persons of all sets; the printout itself is given the rows and the title
    // separately. Only the window test below has two sets and relies on the window to pick one.
    db::Recordset& osoby() {
        rs.Open(baza(), QStringLiteral("SELECT * FROM Autoryzacje ORDER BY Numer"));
        return rs;
    }
};

TEST_F(TabelaAutoryzacjiTest, RowsMarkTheCombinationsAndEveryLineIs128Wide) {
    // The list in braces names the marked combinations: 1 and 20 put an X in the first and the
    // last K column, leaving the 18 between them blank.
    osoba(7, QStringLiteral("Jan Kowalski"), QStringLiteral("12345"), 1, {1, 20});
    osoba(12, QString(), QStringLiteral("12345"), 1, {});
    db::Recordset& r = osoby();
    r.MoveLast();
    DrukujWzorceAutoryzacji(r, QStringLiteral("11102010260000042270201111"));
    EXPECT_EQ(r.liczba("Numer"), 12);
    EXPECT_TRUE(d->wywolania.contains("rozmiar 9"));
    EXPECT_EQ(d->linie[6].trimmed(), "Tabela wzorców autoryzacji 11102010260000042270201111");
    const QStringList t = tabela();
    // The width is 1 + 4 + 1 + 25 + 1 + 20 * 4 + 15 + 1 = 128.
    const QString regula = "+----+-------------------------+" + QStringLiteral("---+").repeated(20) + "---------------+";
    ASSERT_EQ(t.size(), 12);
    EXPECT_EQ(t[0], regula);
    EXPECT_EQ(t[1], "| Nr | Nazwa                   |K1 |K2 |K3 |K4 |K5 |K6 |K7 |K8 |K9 |K10|K11|K12|K13|K14|K15|K16|K17|"
                    "K18|K19|K20|Dowód osobisty |");
    EXPECT_EQ(t[3], "|7   |" + QStringLiteral("Jan Kowalski").leftJustified(25) + "| X |" + QStringLiteral("   |").repeated(18) +
                        " X |" + QString(15, ' ') + "|");
    EXPECT_EQ(t[4], regula);
    EXPECT_TRUE(t[5].startsWith("|12  |" + QString(25, ' ') + "|   |"));
    // The first seven lines are the table: three of heading, then a row and a rule for each of two
    // persons. The signature lines after them have widths of their own.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t[i].size(), 128) << i;
    EXPECT_EQ(t.mid(7), (QStringList{"", "", "", QString(100, ' ') + QString(21, '.'), QString(100, ' ') + "      Sporządził"}));
}

TEST_F(TabelaAutoryzacjiTest, SixtyOnePersonsAPageWithTwoRulesBeforeTheFooter) {
    for (int i = 1; i <= 62; ++i) osoba(i, QStringLiteral("Osoba %1").arg(i), QStringLiteral("12345"), 1, {});
    DrukujWzorceAutoryzacji(osoby(), QString());
    const QStringList t = tabela();
    // Each person takes a row and a rule, so 61 of them end at 3 + 122 = 125. The last person's
    // rule is at 124 and the page adds its own at 125.
    const int koniec = 3 + 61 * 2;
    EXPECT_EQ(t[koniec - 1], t[0]);
    EXPECT_EQ(t.mid(koniec, 5), (QStringList{t[0], "", "", "", "Strona: 1"}));
    EXPECT_EQ(t.mid(koniec + 5, 3), (QStringList{t[0], t[1], t[0]}));
    EXPECT_TRUE(t[koniec + 8].startsWith("|62  |Osoba 62"));
    EXPECT_EQ(d->wywolania.count("nowa strona"), 1);
}

TEST_F(TabelaAutoryzacjiTest, PatternWindowAsksAndPrintsItsSetWithTheDocuments) {
    osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("12345"), 1, {2});
    osoba(4, QStringLiteral("Inny Zestaw"), QStringLiteral("12345"), 2, {2});
    sql(QStringLiteral("UPDATE Autoryzacje SET Dokument = 'ABC123456' WHERE Numer = 3"));
    {
        autoryzacja::frmDostepneAutoryzacje bez(baza(), 1, QStringLiteral("11 1020"));
        EXPECT_FALSE(bez.findChild<QPushButton*>(QStringLiteral("cmdDrukuj"))->isEnabled());
    }
    wydruki::UstawWydruki();
    autoryzacja::frmDostepneAutoryzacje okno(baza(), 1, QStringLiteral("11 1020"));
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    auto* drukuj = okno.findChild<QPushButton*>(QStringLiteral("cmdDrukuj"));
    ASSERT_TRUE(drukuj && drukuj->isEnabled());
    // The answers are used in order, one per question: the first press is declined, the second
    // prints.
    dialogi->odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Tak};
    drukuj->setFocus();
    QTest::keyClick(drukuj, Qt::Key_Space);   // "Nie": nothing printed
    EXPECT_TRUE(d->wywolania.isEmpty());
    QTest::keyClick(drukuj, Qt::Key_Space);
    EXPECT_EQ(dialogi->teksty(), (QStringList{"Drukować tabelę autoryzacji ?", "Drukować tabelę autoryzacji ?"}));
    EXPECT_EQ(d->linie[6].trimmed(), "Tabela wzorców autoryzacji 11 1020");
    const QStringList t = tabela();
    ASSERT_GE(t.size(), 5);
    EXPECT_TRUE(t[3].startsWith("|3   |Anna Nowak"));
    // The document number fills a column of 15 characters: 9 and 6 blanks.
    EXPECT_TRUE(t[3].endsWith("|ABC123456      |"));
    EXPECT_FALSE(t.join('\n').contains("Inny Zestaw"));
    // Takes the pattern printout out again. It is set outside any window and would stay for later
    // tests, while the start of this one expects a window without it.
    autoryzacja::ustawWydrukWzorcow({});
}

} // namespace
