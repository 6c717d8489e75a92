// The transfer drawn as a bank form: the packed text of the cells and the strokes drawn.
#include "printing/FormularzPrzelewu.h"

#include "../transfers/BazaListy.h"
#include "common/base/Drukarka.h"

using namespace klient;
using namespace klient::wydruki;
using namespace klient::test;

namespace {

// Follows one transfer on its way to the printed bank form: SpakujPrzelew turns a queue row into
// 240 characters, RysujFormularz sets such a text into cells, and DrukujFormularzPrzelewu starts
// from a row and refuses an amount too wide for its field. The fixture stands on the list database
// and swaps the printer for a recorder, whose wywolania holds the calls as text and linie the
// printed strings. Rows have to be added before the queue is opened, and the recordset moved to a
// row before it is packed.
class FormularzPrzelewuTest : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        G().DomyslnyFont = QStringLiteral("Lucida Console");
        d = &zainstalujDrukarkeRejestrujaca();
    }
    // Adds transfer 1 with the fields in zmiany set, then packs the first row of the queue. The
    // tests call it once, before adding any other transfer, so the first row is the one just
    // added.
    QString spakuj(const QVariantMap& zmiany) {
        dodaj(1, zmiany);
        db::Recordset& r = otworzKolejke();
        r.MoveFirst();
        return SpakujPrzelew(r);
    }
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(FormularzPrzelewuTest, PackedTextPutsEveryFieldAtItsPlace) {
    const QString t = spakuj({{"Nazwa_odbiorcy_1", "AB"}, {"Nazwa_odbiorcy_2", " CD"}, {"Nazwa_nadawcy_1", "AB"},
                              {"Nazwa_nadawcy_2", " CD"}, {"Tytul_1", "AB "}, {"Tytul_2", "CD"}, {"Kwota", 12345000},
                              {"Waluta", "EUR"}});
    // The widths are 54 + 34 + 5 + 12 + 27 + 54 + 54 = 240. Each offset below is the sum of the
    // widths before it, so changing one field moves all those after it.
    ASSERT_EQ(t.size(), 240);
    // The recipient's second name part keeps its leading space, while the sender's at 132 loses
    // it: the same input gives "AB CD" here and "ABCD" there.
    EXPECT_EQ(t.left(54), QStringLiteral("AB CD").leftJustified(54));
    EXPECT_EQ(t.mid(54, 34), QStringLiteral("22105010120000000000000001").leftJustified(34));
    EXPECT_EQ(t.mid(88, 5), "PPEUR");   // the transfer's own currency
    // Kwota is stored in ten-thousandths, so 12345000 becomes 1234,50, with no thousands
    // separator.
    EXPECT_EQ(t.mid(93, 12), QStringLiteral("1234,50").leftJustified(12));
    EXPECT_EQ(t.mid(105, 27), QStringLiteral("11102010260000042270201111").leftJustified(27));
    EXPECT_EQ(t.mid(132, 54), QStringLiteral("ABCD").leftJustified(54));
    EXPECT_EQ(t.mid(186), QStringLiteral("ABCD").leftJustified(54));
}

TEST_F(FormularzPrzelewuTest, AccountWithoutItsSortCodeMovesTwoCellsAndLongFieldsAreCut) {
    const QString t = spakuj({{"Bank_odbiorca", 12345678}, {"Bank_nadawca", 12345678}, {"Nazwa_odbiorcy_1", QString(35, 'A')},
                              {"Nazwa_odbiorcy_2", QString(35, 'B')}, {"Kwota", QVariant()}, {"Waluta", ""}});
    // The two name parts of 35 make 70 characters for a field of 54, so 35 + 19 remain.
    EXPECT_EQ(t.left(54), QString(35, 'A') + QString(19, 'B'));
    EXPECT_EQ(t.mid(54, 34), QStringLiteral("  22105010120000000000000001").leftJustified(34));
    EXPECT_EQ(t.mid(88, 5), "PPPLN");
    // A null amount leaves its 12 cells blank, whereas the empty currency above falls back to PLN.
    EXPECT_EQ(t.mid(93, 12), QString(12, ' '));
    // Two blanks and 26 digits need 28 places. The recipient's field of 34 holds them; the
    // sender's has 27, so the last digit drops off.
    EXPECT_EQ(t.mid(105, 27), QStringLiteral("  1110201026000004227020111"));
}

TEST_F(FormularzPrzelewuTest, DrawsFrameCellsAndLowerPart) {
    RysujFormularz(*d, QStringLiteral("ą"));
    const QStringList& w = d->wywolania;
    EXPECT_EQ(w.mid(0, 4), (QStringList{"kreska 0 0 149.86 0", "kreska 0 0 0 105.83", "kreska 0 105.83 149.86 105.83",
                                        "kreska 149.86 0 149.86 105.83"}));
    // Cell 0 is 5 mm wide from x = 7.5: a band above, a band below, two sides, then the separator
    // centred on the right edge at 12.5. The character stands 0.8 right of the cell and 1.7 below
    // its top, and is printed in upper case.
    EXPECT_EQ(w.mid(6, 7), (QStringList{"ramka 7.5 1.83 12.5 3.33", "ramka 7.5 8.83 12.5 10.33", "kreska 7.5 3.33 7.5 8.83",
                                        "kreska 12.5 3.33 12.5 8.83", "ramka 12.35 7.33 12.65 8.83", "pozycja 8.3 3.53",
                                        "linia Ą"}));
    EXPECT_EQ(d->linie, QStringList{"Ą"});   // blanks print nothing
    int kratek = 0, znakow = 0;
    for (const QString& c : w) {
        if (c.startsWith("ramka") && c.endsWith(".33") && c.contains(" 1.83 ")) ++kratek;
        if (c.startsWith("pozycja")) ++znakow;
    }
    EXPECT_EQ(kratek, 27);   // the top band of every cell of row 0
    // Row 3 begins at 1.83 + 3 * 8.5 = 27.33. After its seventh cell, at 7.5 + 7 * 5 = 42.5, comes
    // a 4 mm frame, which shifts the cells that follow off the 5 mm grid.
    EXPECT_TRUE(w.contains("ramka 42.5 27.33 46.5 35.83"));
    // The cell of position 26 (last of row 0) has no separator mark.
    EXPECT_FALSE(w.contains("ramka 142.35 7.33 142.65 8.83"));
    EXPECT_EQ(w.mid(w.size() - 13), (QStringList{
        "ramka 7.5 78.33 75.9 80.03", "kreska 7.5 103.73 75.9 103.73", "kreska 7.5 78.33 7.5 103.73",
        "kreska 75.9 78.33 75.9 103.73", "ramka 75.9 78.33 108.6 88.33", "ramka 108.6 78.33 132.3 80.03",
        "kreska 108.6 103.73 132.3 103.73", "kreska 108.6 78.33 108.6 103.73", "kreska 132.3 78.33 132.3 103.73",
        "ramka 132.3 86.63 142.3 87.83", "kreska 142.5 78.33 142.5 87.83", "okrag 120.5 91.5 7", "koniec"}));
}

TEST_F(FormularzPrzelewuTest, CellsOfRowThreeStandWhereTheFormHasThem) {
    QString t(240, ' ');
    // Row 3 starts at position 3 * 27 = 81, so 87 is its seventh cell. Positions 88 to 90 are
    // currency cells and 93 is the first of the amount.
    t[87] = '8';
    t[88] = 'P';
    t[89] = 'Q';
    t[90] = 'X';
    t[93] = '1';
    RysujFormularz(*d, t);
    const QStringList& w = d->wywolania;
    const double y = 1.83 + 8.5 * 3 + 1.7;
    EXPECT_TRUE(w.contains(QStringLiteral("pozycja %1 %2").arg(7.5 + 5 * 6 + 0.8).arg(y)));
    EXPECT_TRUE(w.contains(QStringLiteral("pozycja %1 %2").arg(46.5 + 0.8).arg(y)));
    EXPECT_TRUE(w.contains(QStringLiteral("pozycja %1 %2").arg(51.5 + 0.8).arg(y)));
    EXPECT_TRUE(w.contains(QStringLiteral("pozycja %1 %2").arg(62.5 + 0.8).arg(y)));
    EXPECT_TRUE(w.contains(QStringLiteral("pozycja %1 %2").arg(7.5 + 5 * 15 + 0.8).arg(y)));
    EXPECT_EQ(d->linie, (QStringList{"8", "P", "Q", "X", "1"}));
}

TEST_F(FormularzPrzelewuTest, AnAmountOfABillionIsRefusedNotCut) {
    struct Przypadek {
        qint64 kwota;   // in ten-thousandths
        bool rysuje;
    } przypadki[] = {{9999999999900LL, true}, {10000000000000LL, false}};
    for (const Przypadek& c : przypadki) {
        d->wywolania.clear();
        dialogi().pokazane.clear();
        // The same transfer number is added again in each pass, so the table is emptied along with
        // both records.
        sql(QStringLiteral("DELETE FROM Przelewy"));
        dodaj(1, {{"Kwota", c.kwota}});
        db::Recordset& r = otworzKolejke();
        r.MoveFirst();
        DrukujFormularzPrzelewu(r);
        EXPECT_EQ(!d->wywolania.isEmpty(), c.rysuje) << c.kwota;
        EXPECT_EQ(dialogi().pokazane.empty(), c.rysuje) << c.kwota;
    }
    // The dialogs were cleared at the start of the last pass, so the one left belongs to the
    // refused amount.
    ASSERT_EQ(dialogi().pokazane.size(), 1u);
    EXPECT_TRUE(dialogi().teksty().at(0).startsWith(QStringLiteral("Kwota przelewu nie mieści się na formularzu")));
}

TEST_F(FormularzPrzelewuTest, NoCurrentRowDrawsNothing) {
    db::Recordset& r = otworzKolejke();
    DrukujFormularzPrzelewu(r);
    EXPECT_TRUE(d->wywolania.isEmpty());
}

} // namespace
