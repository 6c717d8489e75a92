// The banded statement reports over a small history, through the recording printer:
// what each page prints, in which order, and the totals of the closing band.
#include "BazaWydrukow.h"
#include "printing/Raport.h"
#include "statements/WydrukRaportuWyciagu.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// The fixture books four operations on one account, and the tests print them by statement number,
// by period or by window filter. The recording printer keeps the printed texts in linie and the
// printer calls in wywolania, both in order, and the checks compare whole texts. Amounts are given
// in groszy, and each balance follows from the one before, so the expected totals can be worked
// out from the rows in SetUp.
class RaportyWyciaguTest : public BazaWydrukowTest {
protected:
    void SetUp() override {
        BazaWydrukowTest::SetUp();
        // These values show up in the header: the rate as 1,5000, the BFG flag as the guarantee
        // line, and the Null second name as no line at all.
        sql(QStringLiteral("UPDATE Rachunki SET Nazwa_nadawcy_2 = NULL, Oprocentownie_MA = 1.5, BFG = 'T' WHERE NrRach = 1"));
        lista();
        // The print functions get the recordset and no account number, so it has to stand on the
        // account before any of them is called.
        rachunki().Find(QStringLiteral("NrRach = ?"), {1});
        // This row lies outside statement 7, yet its balance of 100,00 is the one that statement
        // opens with.
        op("2026-03-02", 6, 5000, 10000);
        // Statement 7: a credit of 0,01, a debit of 1 234 567,89 to a negative balance with
        // empty names and title, and a credit of 2,00.
        op("2026-03-03", 7, 1, 10001,
           {{"Nazwa_nadawcy_1", "ŻÓŁW SPÓŁKA"}, {"Rachunek_nadawcy", "77102010260000042270207777"},
            {"Tytul_1", "ZAPŁATA ZA ŚRUBY"}, {"Numer_dokumentu", "D1"}});
        // 100,01 less 1 234 567,89 gives the balance of -1 234 467,88.
        op("2026-03-03", 7, -123456789, -123446788,
           {{"Nazwa_odbiorcy_1", "ODBIORCA"}, {"Rachunek_odbiorcy", "88102010260000042270208888"},
            {"MPS", "12102010260000042270201212"}});
        op("2026-03-04", 7, 200, -123446588, {{"Nazwa_nadawcy_1", "WPŁATA"}});
        // Another operator's work rows stay as they are.
        sql(QStringLiteral("INSERT INTO NaglowekWyciagu (Lp, Bank1) VALUES ('3', 'INNY')"));
        // The tests print as operator 2, the last argument of the calls, so rows with Lp 3 must
        // survive the filling of the work tables.
        sql(QStringLiteral("INSERT INTO WydrukWyciagu (Lp, kolej, Tytul1) VALUES ('3', 1, 'INNY')"));
    }

    // The text printed right after `etykieta` (a caption and its value print in turn).
    QString po(const QString& etykieta) const {
        // Only the first match counts, so a test that prints twice must clear linie in between. A
        // caption that is missing or printed last gives <brak>, which fails the comparison instead
        // of reading past the list.
        const qsizetype i = drukarka->linie.indexOf(etykieta);
        return i < 0 || i + 1 >= drukarka->linie.size() ? QStringLiteral("<brak>") : drukarka->linie[i + 1];
    }
    // Gives -1 for a text that was not printed, which sorts before any printed one, so an order
    // check means something only for texts known to be there.
    qsizetype gdzie(const QString& tekst) const { return drukarka->linie.indexOf(tekst); }
};

TEST_F(RaportyWyciaguTest, ByNumberInBookingOrderWithTheBalanceAndTheTotals) {
    // The two flags are sorting by amount and the balance column, here off and on.
    const auto w = DrukujWyciagNumer2(baza(), historia(), rachunki(), 7, 2026, false, true, 2);
    EXPECT_EQ(w.linie, 3);
    EXPECT_TRUE(w.wydrukowany);
    const QStringList& l = drukarka->linie;
    const QString tytul = QStringLiteral(" Wyciąg numer 7 / 2026 z dnia 2026-03-04");
    EXPECT_EQ(l.count(tytul), 2) << l.join('\n').toStdString();   // the header and the page footer
    // The print leaves the date of the statement's last operation in the global DataOd, the same
    // date as in the title.
    EXPECT_EQ(G().DataOd, QDate(2026, 3, 4));
    for (const char* t : {"BANK SPÓŁDZIELCZY", "FIRMA FIRMA", "11 1020 1026 0000 0422 7020 1111", "Środki objęte gwarancją BFG",
                          "1,5000", "Saldo po operacji", "ŻÓŁW SPÓŁKA", "ZAPŁATA ZA ŚRUBY", "D1",
                          "88 1020 1026 0000 0422 7020 8888  <W> 12 1020 1026 0000 0422 7020 1212"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(t))) << t;
    // The holder's empty second line prints nothing; the rest of the header is there.
    EXPECT_EQ(po(QStringLiteral("FIRMA FIRMA")), QStringLiteral("z rachunku:"));
    // Booking order, each amount with its balance.
    EXPECT_LT(gdzie(QStringLiteral("0,01 ")), gdzie(QStringLiteral("-1 234 567,89 ")));
    // Operation amounts carry a trailing blank here and balances do not, which keeps the two apart
    // in the search.
    EXPECT_LT(gdzie(QStringLiteral("-1 234 567,89 ")), gdzie(QStringLiteral("2,00 ")));
    EXPECT_EQ(po(QStringLiteral("0,01 ")), QStringLiteral("100,01"));
    EXPECT_EQ(po(QStringLiteral("-1 234 567,89 ")), QStringLiteral("-1 234 467,88"));
    EXPECT_FALSE(l.contains(QStringLiteral("50,00 ")));   // statement 6
    EXPECT_EQ(po(QStringLiteral("Liczba operacji:")), QStringLiteral("3"));
    // The opening balance is worked back from the first operation: 100,01 less 0,01.
    EXPECT_EQ(po(QStringLiteral("Saldo początkowe:")), QStringLiteral("100,00"));
    EXPECT_EQ(po(QStringLiteral("Saldo końcowe:")), QStringLiteral("-1 234 465,88"));
    EXPECT_EQ(po(QStringLiteral("Suma obrotów WN:")), QStringLiteral("1 234 567,89"));
    // The credits are 0,01 and 2,00. With the opening 100,00 and the debit of 1 234 567,89 they
    // lead to the closing -1 234 465,88.
    EXPECT_EQ(po(QStringLiteral("Suma obrotów MA:")), QStringLiteral("2,01"));
    EXPECT_TRUE(l.contains(QStringLiteral("Nie wymaga podpisu ani stempla.")));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Tytul1 FROM WydrukWyciagu WHERE Lp = '3'")).toString(), QStringLiteral("INNY"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Bank1 FROM NaglowekWyciagu WHERE Lp = '3'")).toString(), QStringLiteral("INNY"));
}

TEST_F(RaportyWyciaguTest, ByAmountDebitsFirstWithoutBalanceAndTheNextPrintInBookingOrderAgain) {
    DrukujWyciagNumer2(baza(), historia(), rachunki(), 7, 2026, true, false, 2);
    const QStringList& l = drukarka->linie;
    // The debit was booked second but comes first here, and the two credits follow from the
    // smaller to the larger.
    EXPECT_LT(gdzie(QStringLiteral("-1 234 567,89 ")), gdzie(QStringLiteral("0,01 ")));
    EXPECT_LT(gdzie(QStringLiteral("0,01 ")), gdzie(QStringLiteral("2,00 ")));
    EXPECT_FALSE(l.contains(QStringLiteral("Saldo po operacji")));
    EXPECT_FALSE(l.contains(QStringLiteral("100,01")));
    // The balances of the footer are those of the booking order.
    EXPECT_EQ(po(QStringLiteral("Saldo początkowe:")), QStringLiteral("100,00"));
    EXPECT_EQ(po(QStringLiteral("Saldo końcowe:")), QStringLiteral("-1 234 465,88"));

    // The same operator's next print of the statement is in booking order again.
    drukarka->linie.clear();
    // The flag differs from the first print while the operator stays the same, so an order left
    // over from that print would show here.
    DrukujWyciagNumer2(baza(), historia(), rachunki(), 7, 2026, false, false, 2);
    EXPECT_LT(gdzie(QStringLiteral("0,01 ")), gdzie(QStringLiteral("-1 234 567,89 ")));
}

TEST_F(RaportyWyciaguTest, StatementWithoutLinesPrintsItsHeaderAndZeroTotals) {
    // With no operation to take a date from, the title falls back on the DataOd set beforehand.
    G().DataOd = QDate(2026, 1, 5);
    const auto w = DrukujWyciagNumer2(baza(), historia(), rachunki(), 9, 2026, false, false, 2);
    EXPECT_EQ(w.linie, 0);
    EXPECT_TRUE(drukarka->linie.contains(QStringLiteral(" Wyciąg numer 9 / 2026 z dnia 2026-01-05")));
    EXPECT_TRUE(drukarka->linie.contains(QStringLiteral("BANK SPÓŁDZIELCZY")));
    EXPECT_EQ(po(QStringLiteral("Liczba operacji:")), QStringLiteral("0"));
    EXPECT_EQ(drukarka->wywolania.count(QStringLiteral("nowa strona")), 0);
}

TEST_F(RaportyWyciaguTest, PeriodIncludesBothEndsAndTheDialogCanCancel) {
    const auto w = DrukujWyciagZaOkres(baza(), historia(), rachunki(), QDate(2026, 3, 2), QDate(2026, 3, 3), true, 2);
    // One row of statement 6 from the first day and two of statement 7 from the last day: the
    // period cuts across statement numbers.
    EXPECT_EQ(w.linie, 3);
    EXPECT_EQ(drukarka->linie.count(QStringLiteral("Wyciąg za okres 2026-03-02 do 2026-03-03")), 2);
    EXPECT_TRUE(drukarka->linie.contains(QStringLiteral("50,00 ")));
    EXPECT_FALSE(drukarka->linie.contains(QStringLiteral("2,00 ")));
    // The first operation in the period brought 50,00 and left 100,00, so the period opens with
    // 50,00. It closes with the balance after the debit, because the credit of 2,00 falls on the
    // next day.
    EXPECT_EQ(po(QStringLiteral("Saldo początkowe:")), QStringLiteral("50,00 "));
    EXPECT_EQ(po(QStringLiteral("Saldo końcowe:")), QStringLiteral("-1 234 467,88 "));
    EXPECT_EQ(po(QStringLiteral("Suma WN:")), QStringLiteral("1 234 567,89 "));
    EXPECT_EQ(po(QStringLiteral("Suma MA:")), QStringLiteral("50,01 "));

    // A cancelled printer dialog prints nothing.
    drukarka->wywolania.clear();
    // The scripted printer dialog answers with no printer, which stands for the user's cancel.
    zainstalujDialogi().drukarki = {std::nullopt};
    const auto anulowany = DrukujWyciagZaOkres(baza(), historia(), rachunki(), QDate(2026, 3, 2), QDate(2026, 3, 3), true, 2);
    EXPECT_FALSE(anulowany.wydrukowany);
    EXPECT_TRUE(drukarka->wywolania.isEmpty());
}

TEST_F(RaportyWyciaguTest, WindowOperationsFollowTheFilterWithAccountsAsStored) {
    db::Recordset& h = historia();
    // Only the debit of statement 7 passes, so the count is 1 and the credits come to 0,00.
    h.setFilter(QStringLiteral("Kwota < ?"), {0});
    DrukujZestawienieOkna(baza(), h, rachunki(), false, 2);
    const QStringList& l = drukarka->linie;
    EXPECT_EQ(l.count(QStringLiteral(" Wybrane operacje  z rachunku 11 1020 1026 0000 0422 7020 1111")), 2);
    // The row prints the account without spaces, while the title groups the digits of the holder's
    // account.
    EXPECT_TRUE(l.contains(QStringLiteral("88102010260000042270208888")));
    EXPECT_FALSE(l.contains(QStringLiteral("0,01 ")));
    EXPECT_EQ(po(QStringLiteral("Liczba operacji:")), QStringLiteral("1"));
    EXPECT_EQ(po(QStringLiteral("Suma WN:")), QStringLiteral("1 234 567,89 "));
    EXPECT_EQ(po(QStringLiteral("Suma MA:")), QStringLiteral("0,00 "));
    EXPECT_FALSE(l.contains(QStringLiteral("Saldo początkowe:")));
}

TEST_F(RaportyWyciaguTest, LongStatementBreaksPagesWithTheFooterOnEach) {
    // Forty credits of 1,00 with balances rising from 101,00, enough rows to overflow one page.
    for (int i = 0; i < 40; ++i) op("2026-03-05", 8, 100, 10100 + 100 * i);
    DrukujWyciagNumer2(baza(), historia(), rachunki(), 8, 2026, false, false, 2);
    // The printer records a call for each page break but none for the first page, hence the added
    // one.
    const int stron = int(drukarka->wywolania.count(QStringLiteral("nowa strona"))) + 1;
    EXPECT_GE(stron, 2);
    // The footer prints this text once a page, so its count must equal the number of pages,
    // however many rows fit on one.
    EXPECT_EQ(drukarka->linie.count(QStringLiteral("z ")), stron);
    EXPECT_EQ(po(QStringLiteral("Liczba operacji:")), QStringLiteral("40"));
}

} // namespace
