// The cash-deposit and auto-payout lists through the recording printer.
#include "BazaWydrukow.h"
#include "statements/WydrukKasowe.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// Prints cash-deposit and auto-payout lists into a recording printer and compares the result with
// the expected page. The list tests add history rows, open the history and pass it with the
// current account row to DrukujListeKasowa, which returns the number of entries printed. The
// recorded lines give the text, and the recorded calls show the page breaks and the closing of the
// document. Printing also moves the history recordset, so the row it ends on is checked as part of
// the result.
class ListyKasoweTest : public BazaWydrukowTest {
protected:
    void SetUp() override {
        BazaWydrukowTest::SetUp();
        // The Null is stored before the list is opened and before Find makes account 1 current, so
        // the head is printed from a row that already lacks its third name line.
        sql(QStringLiteral("UPDATE Rachunki SET Nazwa_nadawcy_3 = NULL WHERE NrRach = 1"));
        lista();
        rachunki().Find(QStringLiteral("NrRach = ?"), {1});
    }
    static const QString ramka;
};

// The frame is 119 characters wide: columns of 5, 40, 16, 12 and 40 between six plus signs. The
// expected rows are padded to 118 and closed with a bar to match it.
const QString ListyKasoweTest::ramka =
    QStringLiteral("+-----+----------------------------------------+----------------+------------+----------------------------------------+");

TEST_F(ListyKasoweTest, CashDepositsAreCreditsOfACollectiveNumberBeginningWithNine) {
    op("2026-03-01", 1, 999, 999, {{"Numer_zbiorowki", "9001"}});                     // before the range
    op("2026-03-02", 1, 123450, 124449,
       {{"Numer_zbiorowki", "9002"}, {"Nazwa_nadawcy_1", " ŻÓŁĆ KOWALSKA "}, {"Nazwa_nadawcy_2", "UL. GĘŚLA "},
        {"Nazwa_nadawcy_3", "1"}, {"Tytul_1", "WPŁATA ZA CZYNSZ"}, {"Numer_dokumentu", "K/1"}});
    op("2026-03-02", 1, 1, 124450, {{"Numer_zbiorowki", "9003"}});                    // 0,01, names Null
    op("2026-03-03", 1, -500, 123950, {{"Numer_zbiorowki", "9004"}});                 // a debit
    op("2026-03-03", 1, 700, 124650, {{"Numer_zbiorowki", "0900"}});                  // not a 9 first
    op("2026-03-04", 1, 123456789, 123581439, {{"Numer_zbiorowki", "9"}});           // 1 234 567,89
    op("2026-03-05", 1, 100, 123581539, {{"Numer_zbiorowki", "9005"}});               // after the range
    db::Recordset& h = historia();
    EXPECT_EQ(DrukujListeKasowa(h, rachunki(), ListaKasowa::Wplaty, QDate(2026, 3, 2), QDate(2026, 3, 4), "KASA GŁÓWNA"), 3);
    const QStringList& l = drukarka->linie;
    ASSERT_GE(l.size(), 22);
    EXPECT_EQ(l[2], QStringLiteral("FIRMA FIRMA").leftJustified(108) + QStringLiteral("2026-03-15"));
    EXPECT_EQ(l[4], QString());   // a Null name line prints empty
    EXPECT_EQ(l[5], sp(40) + QStringLiteral("KASA GŁÓWNA"));
    EXPECT_EQ(l[6], sp(40) + QStringLiteral("Za okres 2026-03-02 2026-03-04"));
    EXPECT_EQ(l[8], ramka);
    EXPECT_EQ(l[11], (QStringLiteral("| 1   |ŻÓŁĆ KOWALSKA") + sp(27) + QStringLiteral("|") + sp(7) +
                      QStringLiteral("1 234,50 | 2026-03-02 | WPŁATA ZA CZYNSZ")).leftJustified(118) + QLatin1Char('|'));
    EXPECT_EQ(l[12], (QStringLiteral("|     |UL. GĘŚLA 1").leftJustified(47) + QStringLiteral("|") + sp(16) + QStringLiteral("|") +
                      sp(12) + QStringLiteral("| Numer dokumentu: K/1")).leftJustified(118) + QLatin1Char('|'));
    EXPECT_EQ(l[13], ramka);
    EXPECT_TRUE(l[14].startsWith(QStringLiteral("| 2   |") + sp(40) + QStringLiteral("|") + sp(11) + QStringLiteral("0,01 | ")));
    EXPECT_TRUE(l[17].contains(QStringLiteral("   1 234 567,89 | 2026-03-04 |")));
    // 123450 + 1 + 123456789 = 123580240 grosze; the debit and the number beginning with 0 add
    // nothing.
    EXPECT_EQ(l[20], QStringLiteral("  Podsumowanie     Liczba operacji: 3      Suma: ") + sp(2) + QStringLiteral("1 235 802,40"));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    // The window stands on the first row after the range.
    EXPECT_EQ(h.data(QStringLiteral("Data_ksiegowania")), QDate(2026, 3, 5));
}

TEST_F(ListyKasoweTest, AutoPayoutsWithTheirMarginAndNewPagesAfter24ThenEvery28) {
    for (int i = 0; i < 53; ++i)
        op("2026-03-02", 1, i == 0 ? -2000 : 100, 0, {{"Typ_operacji", 298}, {"Nazwa_odbiorcy_1", "ODBIORCA"}});
    // Inside the dates, and left out by its type alone.
    op("2026-03-02", 1, 100, 0, {{"Typ_operacji", 297}});
    db::Recordset& h = historia();
    EXPECT_EQ(DrukujListeKasowa(h, rachunki(), ListaKasowa::Autowyplaty, QDate(2026, 3, 1), QDate(2026, 3, 31)), 53);
    const QStringList& l = drukarka->linie;
    EXPECT_EQ(l[5], sp(10));   // the fourth name line, with no title
    EXPECT_EQ(l[6], sp(40) + QStringLiteral("Lista autowypłat za okres 2026-03-01 2026-03-31"));
    EXPECT_EQ(l[9], sp(10) + QStringLiteral("| Lp. | Dane wypłacającego                     | Kwota          | Data ksieg.| Tytuł  i nr dokumentu                  |"));
    EXPECT_TRUE(l[11].startsWith(sp(10) + QStringLiteral("| 1   |ODBIORCA")));
    EXPECT_EQ(drukarka->wywolania.count(QStringLiteral("nowa strona")), 2);   // after the 24th and the 52nd
    EXPECT_TRUE(l.last().isEmpty());
    EXPECT_EQ(l[l.size() - 2], sp(10) + QStringLiteral("  Podsumowanie     Liczba operacji: 53      Suma: ") + sp(4) +
                                   QStringLiteral("32,00"));
}

TEST_F(ListyKasoweTest, NothingInTheRangePrintsTheHeadAndAZeroSummary) {
    op("2026-03-02", 1, 100, 100, {{"Numer_zbiorowki", "9"}});
    db::Recordset& h = historia();
    EXPECT_EQ(DrukujListeKasowa(h, rachunki(), ListaKasowa::Wplaty, QDate(2026, 4, 1), QDate(2026, 4, 30), "T"), 0);
    EXPECT_EQ(drukarka->linie[11], QStringLiteral("  Podsumowanie     Liczba operacji: 0      Suma: ") + sp(4) + QStringLiteral("0,00"));
    EXPECT_FALSE(h.Eof());   // left on the last row

    // No printer: the document is dropped and the failure goes to the caller.
    installDrukarka(nullptr);
    // These dates do take in the deposit, unlike the April range above.
    EXPECT_ANY_THROW(DrukujListeKasowa(h, rachunki(), ListaKasowa::Wplaty, QDate(2026, 3, 1), QDate(2026, 3, 30), "T"));
}

TEST_F(ListyKasoweTest, TheTitleIsRememberedForTheNextList) {
    // The default comes back while no title has been saved, so this has to be asked before the
    // save below.
    EXPECT_EQ(TytulWplatKasowych(), QStringLiteral("Wpłaty kasowe"));
    ZapiszTytulWplatKasowych(QStringLiteral("KASA 2"));
    EXPECT_EQ(TytulWplatKasowych(), QStringLiteral("KASA 2"));
}

} // namespace
