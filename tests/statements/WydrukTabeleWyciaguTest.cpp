// The work tables of the banded statement reports on a small history: the header row
// and the lines of one operator, for each of the three reports.
#include "BazaWydrukow.h"
#include "statements/WydrukTabeleWyciagu.h"
#include "statements/WydrukWspolne.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::wyciagi;

namespace {

// Three rows span statements 6 and 7, so a choice by number, by period or of everything gives
// different line sets. The tables are shared between operators and keyed by Lp; the tests fill
// them for operator 2.
class WydrukTabeleWyciaguTest : public BazaWydrukowTest {
protected:
    void SetUp() override {
        BazaWydrukowTest::SetUp();
        // The 40-letter name is longer than the header's Opis, which keeps 35. The rate columns
        // are spelled Oprocentownie here but Oprocentowanie in NaglowekWyciagu, and the queries
        // need each as written.
        sql(QStringLiteral("UPDATE Rachunki SET Nazwa = ?, Oprocentownie_MA = 1.5, Oprocentownie_WN = 12, BFG = 'N' "
                           "WHERE NrRach = 1"),
            {QString(40, QLatin1Char('N'))});
        lista();
        rachunki().Find(QStringLiteral("NrRach = ?"), {1});
        // Amounts and balances are given in hundredths, and the balance is the one after the row.
        // Here 60000 - 10000 implies an opening balance of 50000, and the next row's -63456 +
        // 123456 leads back to 60000.
        op("2026-03-02", 6, 10000, 60000);
        op("2026-03-03", 7, -123456, -63456,
           {{"Tytul_1", "ZAPŁATA"}, {"Tytul_2", "FV 1"}, {"Tytul_3", "ZA MARZEC"}, {"Nazwa_odbiorcy_1", "ODBIORCA"},
            {"Nazwa_odbiorcy_2", "SA"}, {"Nazwa_odbiorcy_3", "UL. KRÓTKA"}, {"Rachunek_odbiorcy", " 77102010260000042270207777 "},
            {"MPS", "12102010260000042270201212"}, {"DataNadania", "2026-03-01"}, {"Numer_dokumentu", "D1"},
            {"Przekroj", "X"}, {"Odsetki_WN", 12500}});
        op("2026-03-04", 7, 0, -63456, {{"Nazwa_nadawcy_1", "ZERO"}, {"Rachunek_nadawcy", "10203040506070809010"}});
        // Another operator's rows stay as they are.
        sql(QStringLiteral("INSERT INTO NaglowekWyciagu (Lp, Bank1) VALUES ('3', 'INNY')"));
        // These rows show whether a fill deletes by operator or empties the whole table.
        sql(QStringLiteral("INSERT INTO WydrukWyciagu (Lp, kolej, Tytul1) VALUES ('3', 1, 'INNY')"));
    }
    // kolej numbers the lines from 1. The column name is put in with arg() because SQL
    // placeholders can stand for values but not for identifiers.
    QVariant pole(const QString& kolumna, int kolej) {
        return wartosc(QStringLiteral("SELECT %1 FROM WydrukWyciagu WHERE Lp = '2' AND kolej = ?").arg(kolumna), {kolej});
    }
    QVariant naglowek(const QString& kolumna) {
        return wartosc(QStringLiteral("SELECT %1 FROM NaglowekWyciagu WHERE Lp = '2'").arg(kolumna));
    }
    int ile(const QString& tabela, const QString& lp) {
        return int(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Lp = ?").arg(tabela), {lp}));
    }
};

TEST_F(WydrukTabeleWyciaguTest, ByNumberWritesTheHeaderAndTheStatementsLines) {
    // The choice holds the kind, number, year and both dates; a selection by number leaves the
    // dates null. Statement 7 covers the last two of the three rows.
    const auto wynik = WypelnijTabeleWyciagu(baza(), historia(), rachunki(), {RodzajWydruku::Numer, 7, 2026, {}, {}}, 2);
    EXPECT_EQ(wynik.linie, 2);
    EXPECT_EQ(wynik.dataOstatniej, QDate(2026, 3, 4));
    EXPECT_EQ(ile("NaglowekWyciagu", "2"), 1);
    EXPECT_EQ(naglowek("Bank1").toString(), QStringLiteral("BANK SPÓŁDZIELCZY"));
    EXPECT_EQ(naglowek("Rachunek").toString(), QStringLiteral("11 1020 1026 0000 0422 7020 1111"));
    EXPECT_EQ(naglowek("Nazwa1").toString(), QStringLiteral("FIRMA FIRMA"));
    EXPECT_EQ(naglowek("Opis").toString(), QString(35, QLatin1Char('N')));
    EXPECT_EQ(naglowek("Identyfikator").toString(), QStringLiteral("FIRMA"));
    EXPECT_EQ(naglowek("BFG").toString().trimmed(), QStringLiteral("Środki nie są objęte gwarancją BFG"));
    EXPECT_DOUBLE_EQ(naglowek("Oprocentowanie_MA").toDouble(), 1.5);

    // Line 1: the debit, with the opening balance.
    EXPECT_EQ(pole("SaldoPoczatkowe", 1).toLongLong(), 6000000);
    // The debit is stored without its sign, and money is read back 100 times larger than it went
    // in: 123456 becomes 12345600.
    EXPECT_EQ(pole("KwotaWn", 1).toLongLong(), 12345600);
    EXPECT_EQ(pole("KwotaMa", 1).toLongLong(), 0);
    // The first two title fields share a line, joined by a blank, and the third goes to the next
    // line. The counterparty's names follow the same pattern.
    EXPECT_EQ(pole("Tytul1", 1).toString(), QStringLiteral("ZAPŁATA FV 1"));
    EXPECT_EQ(pole("Tytul2", 1).toString(), QStringLiteral("ZA MARZEC"));
    EXPECT_EQ(pole("Kontrahent1", 1).toString(), QStringLiteral("ODBIORCA SA"));
    EXPECT_EQ(pole("Kontrahent2", 1).toString(), QStringLiteral("UL. KRÓTKA"));
    // The source account has blanks around it, so they must be removed before grouping or the
    // groups would shift. The MPS account follows after the <W> mark.
    EXPECT_EQ(pole("Rachunek", 1).toString().trimmed(),
              QStringLiteral("77 1020 1026 0000 0422 7020 7777  <W> 12 1020 1026 0000 0422 7020 1212"));
    EXPECT_EQ(pole("Data_ksiegowania", 1).toString(), QStringLiteral("2026-03-03"));
    EXPECT_EQ(pole("Data_waluty", 1).toString(), QStringLiteral("2026-03-01"));
    // The document number is Numer_dokumentu and Przekroj joined with nothing between them.
    EXPECT_EQ(pole("Nr_dokumentu", 1).toString(), QStringLiteral("D1X"));
    // Interest becomes text with a decimal comma, at 10000 to the unit: 12500 gives 1,25.
    EXPECT_EQ(pole("Odsetki_wn", 1).toString(), QStringLiteral("1,25"));
    // Balances sit on the outer lines alone: the opening one on the first, the closing one on the
    // last, and 0 elsewhere.
    EXPECT_EQ(pole("SaldoKoncowe", 1).toLongLong(), 0);
    // Line 2: an amount of 0 is a credit from the sender; it carries the closing balance.
    EXPECT_EQ(pole("SaldoPoczatkowe", 2).toLongLong(), 0);
    EXPECT_EQ(pole("KwotaWn", 2).toLongLong(), 0);
    EXPECT_EQ(pole("KwotaMa", 2).toLongLong(), 0);
    EXPECT_EQ(pole("Kontrahent1", 2).toString(), QStringLiteral("ZERO"));
    // Twenty digits split into five groups of four with no leading pair. RachunekGrupami would cut
    // the same number as 10 2030 4050 6070 8090 10.
    EXPECT_EQ(pole("Rachunek", 2).toString().trimmed(), QStringLiteral("1020 3040 5060 7080 9010"));
    EXPECT_EQ(pole("SaldoKoncowe", 2).toLongLong(), -6345600);
    // The other operator's rows.
    EXPECT_EQ(ile("NaglowekWyciagu", "3"), 1);
    EXPECT_EQ(ile("WydrukWyciagu", "3"), 1);
}

TEST_F(WydrukTabeleWyciaguTest, EachFillReplacesTheOperatorsRows) {
    WypelnijTabeleWyciagu(baza(), historia(), rachunki(), {RodzajWydruku::Numer, 7, 2026, {}, {}}, 2);
    // A period with nothing in it leaves the header alone.
    const auto wynik = WypelnijTabeleWyciagu(baza(), historia(), rachunki(),
                                             {RodzajWydruku::Okres, 0, 0, QDate(2026, 3, 10), QDate(2026, 3, 12)}, 2);
    EXPECT_EQ(wynik.linie, 0);
    EXPECT_EQ(ile("NaglowekWyciagu", "2"), 1);
    EXPECT_EQ(ile("WydrukWyciagu", "2"), 0);
    EXPECT_EQ(ile("NaglowekWyciagu", "3"), 1);
    EXPECT_EQ(ile("WydrukWyciagu", "3"), 1);
}

TEST_F(WydrukTabeleWyciaguTest, PeriodAndCurrentStatementDiffer) {
    WypelnijTabeleWyciagu(baza(), historia(), rachunki(),
                          {RodzajWydruku::Okres, 0, 0, QDate(2026, 3, 2), QDate(2026, 3, 3)}, 2);
    EXPECT_EQ(ile("WydrukWyciagu", "2"), 2);
    // The period crosses statements 6 and 7, so the opening balance is taken before the 2 March
    // row: 60000 - 10000 = 50000, read back as 5000000.
    EXPECT_EQ(pole("SaldoPoczatkowe", 1).toLongLong(), 5000000);
    EXPECT_EQ(pole("SaldoKoncowe", 2).toLongLong(), -6345600);

    // The current statement: every row, the counterparty account as it stands, no balances.
    WypelnijTabeleWyciagu(baza(), historia(), rachunki(), {RodzajWydruku::Biezacy, 0, 0, {}, {}}, 2);
    EXPECT_EQ(ile("WydrukWyciagu", "2"), 3);
    // The opening balance is null here, not the 0 that the other kinds write on lines after the
    // first.
    EXPECT_TRUE(pole("SaldoPoczatkowe", 1).isNull());
    EXPECT_EQ(pole("SaldoKoncowe", 3).toLongLong(), 0);
    EXPECT_EQ(pole("Rachunek", 2).toString().trimmed(), QStringLiteral("77102010260000042270207777"));
}

// The results fit groups of four counted from the right: 26 digits leave a leading pair, while PL
// plus 26 fills seven whole groups. An MPS of blanks counts as none. Two full accounts take 32 + 6
// + 32 = 70 characters.
TEST(RachunekZMps, Layouts) {
    struct Przypadek {
        const char* rachunek;
        const char* mps;
        const char* wynik;
    } const przypadki[] = {
        {"11102010260000042270201111", "", "11 1020 1026 0000 0422 7020 1111"},
        {"11102010260000042270201111", "   ", "11 1020 1026 0000 0422 7020 1111"},
        {"PL11102010260000042270201111", "", "PL11 1020 1026 0000 0422 7020 1111"},
        {"11102010260000042270201111", "22102010260000042270202222",
         "11 1020 1026 0000 0422 7020 1111  <W> 22 1020 1026 0000 0422 7020 2222"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(RachunekZMps(QString::fromUtf8(p.rachunek), QString::fromUtf8(p.mps)), QString::fromUtf8(p.wynik));
    EXPECT_EQ(RachunekZMps(QString::fromUtf8("11102010260000042270201111"), QString::fromUtf8("22102010260000042270202222")).size(),
              70);
}

// Cuts are at fixed places, 2 and then six times 4, and the six separating blanks stay even when
// pieces are missing. Twenty digits therefore end in a blank, and an empty number gives six
// blanks.
TEST(RachunekGrupami, ShortNumbersKeepEveryBlank) {
    EXPECT_EQ(RachunekGrupami(QStringLiteral("11102010260000042270201111")), QStringLiteral("11 1020 1026 0000 0422 7020 1111"));
    EXPECT_EQ(RachunekGrupami(QStringLiteral("11102010260000042270")), QStringLiteral("11 1020 1026 0000 0422 70 "));
    EXPECT_EQ(RachunekGrupami(QString()), QStringLiteral("      "));
}

} // namespace
