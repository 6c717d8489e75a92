// The statement text printouts (by number, by range, debits and credits apart, and
// the standard layout) checked line by line through the recording printer.
#include "BazaWydrukow.h"
#include "statements/WydrukWyciagu.h"
#include "statements/WydrukWyciaguStandard.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// Each test books operations with op(), runs DrukujWyciag or DrukujWyciagStandard over the history
// and account sets, and then reads what was recorded. The printed text is in `linie`, the ordered
// printer calls, with page breaks and font sizes among them, are in `wywolania`, and messages are
// in `dialogi`. The operations have to be booked before historia() is handed to the printout. op()
// takes date, statement number, amount and balance after it, both in hundredths, so -123456 prints
// as -1 234,56.
class WydrukWyciaguTest : public BazaWydrukowTest {
protected:
    // Statement 7 of 2026: a debit and a credit, between statement 6 and statement 8,
    // with statement 7 of 2025 earlier and a stray row of statement 7 after statement 8.
    void statement7() {
        op("2025-03-02", 7, 50000, 50000);
        // The balance left here, 60000, is the opening balance of statement 7 of 2026, printed as
        // 600,00.
        op("2026-03-02", 6, 10000, 60000);
        // KwotaProwizji has a finer scale than the amounts: 25000 prints as 2,50, so it counts
        // ten-thousandths.
        op("2026-03-03", 7, -123456, -63456,
           {{"Tytul_1", "ZAPŁATA FV 1"}, {"DataNadania", "2026-03-03"}, {"Nazwa_odbiorcy_1", "ODBIORCA SA"},
            {"Rachunek_odbiorcy", "77102010260000042270207777"}, {"KwotaProwizji", 25000}});
        // The double space in the name is deliberate, as the printouts must show it as one. With
        // no DataNadania the plain layout prints empty brackets after the title.
        op("2026-03-03", 7, 20000, -43456, {{"Tytul_1", "WPŁATA"}, {"Nazwa_nadawcy_1", "JAN  KOWALSKI"}});
        op("2026-03-04", 8, 100, -43356);
        // Same number and year as the statement above, but cut off from it by statement 8. If a
        // printout by number took it in, the closing balance would be 565,44 instead of -434,56.
        op("2026-03-05", 7, 99900, 56544);
    }
    // The closing block is always eight lines, which lets a caller compare it with the last eight
    // printed. Amounts come with their own leading spaces, filling 15 characters: 8 spaces and
    // "-434,56", or 7 and "1 234,56".
    QStringList zakonczenie(const QString& data, const QString& saldo, const QString& wn, const QString& ma) {
        return {QString(),
                sp(8) + "Data:               " + data,
                sp(8) + "Saldo końcowe: " + saldo,
                sp(8) + "Obroty WN:     " + wn,
                sp(8) + "Obroty MA:     " + ma,
                QString(),
                sp(8) + "Dokument sporządzony na podstawie art.7 Ustawy Prawo Bankowe (Dz.U.2017.128 j.t. z późn. zm.).",
                sp(8) + "Nie wymaga podpisu ani stempla."};
    }
};

TEST_F(WydrukWyciaguTest, ByNumberPrintsTheFirstRunOfTheYearDebitsFirst) {
    statement7();
    auto& h = historia();
    // Lies after the whole statement, so the test shows that with a number given the start date
    // does not filter rows and is only overwritten.
    QDate od(2026, 3, 15);
    DrukujWyciag(h, rachunki(), WybranyWyciag{7, 2026}, od, QDate(2026, 3, 15), true);

    // A row is 8 spaces, the date and a space, the title padded to 90 and the amount in 12
    // characters. The other party's name goes below at column 19, which is 8 + 11, right under the
    // title.
    QStringList oczekiwane{QString(), QString(), sp(6) + "BANK SPÓŁDZIELCZY", sp(6) + "FIRMA FIRMA", sp(6) + "UL. DŁUGA 5",
                           sp(6), sp(6), sp(8) + "WYCIĄG NUMER 7 Z RACHUNKU: 11102010260000042270201111", QString(),
                           sp(8) + "Data:               2026-03-03", sp(8) + "Saldo początkowe:       600,00", QString(),
                           sp(8) + "2026-03-03 " + QString("ZAPŁATA FV 1 (2026-03-03)").leftJustified(90) + "   -1 234,56",
                           sp(19) + "ODBIORCA SA",
                           sp(8) + "2026-03-03 " + QString("WPŁATA ()").leftJustified(90) + "      200,00",
                           sp(19) + "JAN KOWALSKI"};
    // The closing date is the end date passed in, 15 March, while the opening one is the first
    // booking date, 3 March.
    oczekiwane << zakonczenie("2026-03-15", sp(8) + "-434,56", sp(7) + "1 234,56", sp(9) + "200,00");
    EXPECT_EQ(drukarka->linie, oczekiwane);
    EXPECT_EQ(od, QDate(2026, 3, 3));   // the statement's first booking date goes back to the caller
    EXPECT_TRUE(drukarka->wywolania.contains("rozmiar 10"));
    EXPECT_TRUE(drukarka->wywolania.contains("rozmiar 7"));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(WydrukWyciaguTest, NothingToPrintShowsBrakZapisow) {
    statement7();
    struct Przypadek {
        std::optional<WybranyWyciag> numer;
        QDate od, do_;
    } const przypadki[] = {
        {WybranyWyciag{9, 2026}, {}, {}},
        {WybranyWyciag{7, 2024}, {}, {}},
        {std::nullopt, QDate(2026, 3, 6), QDate(2026, 3, 10)},   // nothing on or after the start
        {std::nullopt, QDate(2026, 2, 1), QDate(2026, 2, 28)},   // the first one found lies after the end
    };
    for (const auto& p : przypadki) {
        dialogi->pokazane.clear();
        // The call takes the start date by reference and may write to it, so it gets a copy of the
        // constant case.
        QDate od = p.od;
        DrukujWyciag(historia(), rachunki(), p.numer, od, p.do_, false);
        EXPECT_EQ(dialogi->teksty(), QStringList{"Brak zapisów"});
        EXPECT_TRUE(drukarka->linie.isEmpty());
    }
}

TEST_F(WydrukWyciaguTest, SplitRangeWithOnlyCreditsShowsZeroDebitTurnover) {
    statement7();
    QDate od(2026, 3, 4);
    // Without a number the range alone decides: it takes statement 8 and the stray row of
    // statement 7, and 1,00 + 999,00 gives credits of 1 000,00.
    DrukujWyciag(historia(), rachunki(), std::nullopt, od, QDate(2026, 3, 5), true);
    const QStringList& l = drukarka->linie;
    ASSERT_GE(l.size(), 12);
    EXPECT_EQ(l[7], sp(10) + "WYCIĄG Z RACHUNKU: 11102010260000042270201111");
    EXPECT_EQ(l[9], sp(8) + "Data:               2026-03-04");
    EXPECT_EQ(l.mid(l.size() - 8), zakonczenie("2026-03-05", sp(9) + "565,44", sp(11) + "0,00", sp(7) + "1 000,00"));
}

TEST_F(WydrukWyciaguTest, LongTitleGetsAContinuationLine) {
    const QString linia(35, QLatin1Char('A'));
    op("2026-03-03", 1, 100, 100, {{"Tytul_1", linia}, {"Tytul_2", linia}, {"Tytul_3", linia}, {"Tytul_4", linia}});
    QDate od(2026, 3, 1);
    DrukujWyciag(historia(), rachunki(), std::nullopt, od, QDate(2026, 3, 3), false);
    // Four parts of 35 join without separators into 140 characters, and the empty date brackets
    // make 143. The first line takes 90 and the continuation the other 53.
    const QString tytul = QString(140, QLatin1Char('A')) + " ()";
    const QStringList& l = drukarka->linie;
    ASSERT_GE(l.size(), 15);
    EXPECT_EQ(l[12], sp(8) + "2026-03-03 " + tytul.left(90) + "        1,00");
    EXPECT_EQ(l[13], sp(19) + tytul.mid(90));
}

TEST_F(WydrukWyciaguTest, PagesBreakByTheLineCount) {
    struct Przypadek {
        bool odstep;
        int blokowNaPierwszej;
        int blokowNaKolejnej;
    } const przypadki[] = {{false, 38, 44}, {true, 19, 22}};
    // Ninety daily credits, 1 January to 31 March, are enough to overflow two pages even in the
    // denser setting: 38 + 44 = 82, leaving 8 for a third.
    for (int i = 0; i < 90; ++i) op(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 1, 100, 100 * (i + 1));
    for (const auto& p : przypadki) {
        G().OdstepNaWyciagu = p.odstep;
        drukarka->wywolania.clear();
        QDate od(2026, 1, 1);
        DrukujWyciag(historia("2025-01-01", "2026-12-31"), rachunki(), std::nullopt, od, QDate(2026, 12, 31), false);
        // The first page has its counter from the start, since only later pages are announced by
        // "nowa strona".
        std::vector<int> blokiStron{0};
        for (const QString& w : drukarka->wywolania) {
            if (w == QLatin1String("nowa strona")) blokiStron.push_back(0);
            // Only the first line of an operation has a date right after 8 spaces, so headings and
            // continuation lines are not counted.
            if (w.startsWith(QStringLiteral("linia ") + sp(8) + "2026-")) ++blokiStron.back();
        }
        // A third page proves that the second was ended by the line limit and not by running out
        // of operations.
        ASSERT_GE(blokiStron.size(), 3u) << p.odstep;
        EXPECT_EQ(blokiStron[0], p.blokowNaPierwszej) << p.odstep;
        EXPECT_EQ(blokiStron[1], p.blokowNaKolejnej) << p.odstep;
    }
}

TEST_F(WydrukWyciaguTest, FailureDropsTheDocumentAndIsReported) {
    statement7();
    installDrukarka(nullptr);   // no printer
    QDate od(2026, 3, 1);
    // The range holds operations of 2 and 3 March, so the message must come from the missing
    // printer and not from an empty selection.
    DrukujWyciag(historia(), rachunki(), std::nullopt, od, QDate(2026, 3, 3), false);
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_EQ(dialogi->teksty().first(), QStringLiteral("Brak zainstalowanej drukarki"));
}

// --- The standard layout ---------------------------------------------------------

TEST_F(WydrukWyciaguTest, StandardStatementLines) {
    statement7();
    // Kept as a reference because the row on which the printout leaves the history is checked at
    // the end.
    auto& h = historia();
    DrukujWyciagStandard(h, rachunki(), WybranyWyciag{7, 2026});
    // Debits come first here as well, each group closed by its own turnover. A credit without a
    // sender's account still prints the "Rach nad: " label, and a row without commission ends
    // after the currency.
    QStringList o{QString(), QString(), " " + QString("BANK SPÓŁDZIELCZY").leftJustified(70) + "WYCIĄG NUMER 7",
                  " W GRÓJCU", " UL. BANKOWA 1", sp(90) + "FIRMA FIRMA", sp(90) + "UL. DŁUGA 5", sp(90), sp(90),
                  QString(), QString(), " ---",
                  sp(20) + "WYCIĄG Z RACHUNKU NR PL 11 1020 1026 0000 0422 7020 1111", QString(),
                  " Data: 2026-03-03" + sp(60) + "Saldo początkowe: " + sp(8) + "600,00 PLN", QString(),
                  " OBROTY z dnia 2026-03-03:", " D. OPERACYJNA" + sp(70) + " D. WALUTY" + sp(19) + "Prow.P.B.",
                  QString(" 2026-03-03 ZAPŁATA FV 1").leftJustified(95) + sp(5) + "-1 234,56 PLN" + sp(2) + "   2,50",
                  sp(12) + "Rach odb: 77 1020 1026 0000 0422 7020 7777", sp(12) + "odbiorca: ODBIORCA SA",
                  " ---------------------", sp(78) + "OBROTY WN razem: " + sp(6) + "1 234,56 PLN", QString(),
                  QString(" 2026-03-03 WPŁATA").leftJustified(95) + sp(8) + "200,00 PLN", sp(12) + "Rach nad: ",
                  sp(12) + "nadawca: JAN KOWALSKI", " ---------------------",
                  sp(78) + "OBROTY MA razem: " + sp(8) + "200,00 PLN", " " + QString(121, '-'),
                  " Data: 2026-03-03" + sp(60) + "   Saldo końcowe: " + sp(7) + "-434,56 PLN", QString(),
                  sp(15) + "odsetki WN:" + sp(10) + "0,00 PLN" + sp(10) + "odsetki MA:" + sp(10) + "0,00 PLN" + sp(10) +
                      "suma prowizji: " + sp(10) + "2,50"};
    // The list above has 33 lines; 54 blank ones fill it up to 87, so the legal notice stays at
    // the foot of the page. A line added above must also change the 33.
    for (int i = 0; i < 87 - 33; ++i) o << QString();
    o << QString()
      << "Niniejszy dokument sporządzono na podstawie art. 7 Ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j. t. z póź.zm.) "
      << "nie wymaga podpisu ani stempla." << QString();
    EXPECT_EQ(drukarka->linie, o);
    EXPECT_TRUE(drukarka->wywolania.contains("rozmiar 7.7"));
    EXPECT_TRUE(drukarka->wywolania.contains("rozmiar 7.5"));
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("koniec"));
    // The document itself uses 7.7 and 7.5; the printer must be left at size 8 afterwards.
    EXPECT_EQ(drukarka->rozmiar, 8);
    EXPECT_EQ(h.data("Data_ksiegowania"), QDate(2026, 3, 4));   // left on the row after the statement
}

TEST_F(WydrukWyciaguTest, StandardOverSeveralDaysWithTheGuaranteeNotice) {
    // The flag is written before lista() and Find, so that the account row given to the printout
    // already carries it.
    sql(QStringLiteral("UPDATE Rachunki SET BFG = 'T' WHERE NrRach = 1"));
    lista();
    rachunki().Find(QStringLiteral("NrRach = ?"), {1});
    op("2026-03-02", 3, 1000, 1000);
    // A later date in the same statement switches the heading from "z dnia" to a period, and the
    // zero amount leaves the balance at 1000.
    op("2026-03-04", 3, 0, 1000, {{"Nazwa_nadawcy_1", "ZERO"}});
    DrukujWyciagStandard(historia(), rachunki(), WybranyWyciag{3, 2026});
    const QStringList& l = drukarka->linie;
    EXPECT_TRUE(l.contains(" OBROTY za okres od 2026-03-02 do 2026-03-04"));
    EXPECT_TRUE(l.contains(sp(78) + "OBROTY WN razem: " + sp(10) + "0,00 PLN"));
    EXPECT_TRUE(l.contains(sp(12) + "nadawca: ZERO"));   // an amount of 0 is a credit
    EXPECT_TRUE(l.contains(QStringLiteral("Środki objęte gwarancją BFG")));
    // Neither operation has a commission, so the sum printed in the previous test is left out
    // here.
    EXPECT_FALSE(l.join('\n').contains("suma prowizji"));
}

TEST_F(WydrukWyciaguTest, StandardOfAMissingStatement) {
    statement7();
    // Statement 7 exists in 2025 and 2026, so finding nothing for 2024 shows that the year is
    // matched along with the number.
    DrukujWyciagStandard(historia(), rachunki(), WybranyWyciag{7, 2024});
    EXPECT_EQ(dialogi->teksty(), QStringList{"Brak zapisów"});
    EXPECT_TRUE(drukarka->linie.isEmpty());
}

} // namespace
