// Banded reports: the order of the bands, groups with sums and counts, pagination with
// the page placeholders, alignment and wrapping of text boxes, and what reaches the printer.
#include "ScriptedDialogs.h"
#include "printing/Raport.h"

#include "common/base/Bledy.h"
#include "common/base/Drukarka.h"
#include "TestEnv.h"

namespace klient::wydruki {
namespace {

// Rows and a report definition go into UlozStrony, which returns the pages as lists of placed
// items, and the layout tests compare the texts and coordinates of those items with values worked
// out by hand. Drukuj sends the same kind of definition to a printer; there a recording printer
// keeps each call as a line of text, so the exact sequence can be compared. The helpers build
// bands, rows and one grouped report, which tests then trim to the bands they need. Sizes and
// margins are in one unit, and margins are set to zero where positions should read as plain sums
// of band heights.
class RaportTest : public test::KlientTest {
protected:
    static Pasmo pasmo(double h, QList<Kontrolka> k) { return Pasmo{h, false, std::move(k)}; }

    // The texts of one page, in the order placed.
    static QStringList teksty(const QList<Umieszczenie>& strona) {
        // Items with no text are dropped, so an index into this list can differ from the index of
        // the same item on the page.
        QStringList t;
        for (const Umieszczenie& u : strona)
            if (!u.tekst.isEmpty()) t << u.tekst;
        return t;
    }

    // Amounts are turned into whole grosze by rounding, since a product of doubles can fall just
    // short: 0.29 * 100 is 28.999999999999996, which a plain cast would cut to 28.
    static QList<Wiersz> wiersze(const QList<std::pair<QString, double>>& dane) {
        QList<Wiersz> w;
        for (const auto& [konto, kwota] : dane)
            w.append(Wiersz{{QStringLiteral("Konto"), konto},
                            {QStringLiteral("Kwota"), QVariant::fromValue(Kwota::zGroszy(std::llround(kwota * 100)))}});
        return w;
    }

    // The report header is 10 high and every other band 5. The two sums over the whole report and
    // over the page use different patterns, so their texts differ even when the amounts are equal.
    static DefinicjaRaportu zGrupami() {
        DefinicjaRaportu r;
        r.tytul = QStringLiteral("Zestawienie");
        r.marginesLewy = 0;
        r.marginesGorny = 0;
        r.naglowekRaportu = pasmo(10, {Etykieta(0, 0, 50, 5, QStringLiteral("R:%i"))});
        r.naglowekStrony = pasmo(5, {Etykieta(0, 0, 50, 5, QStringLiteral("Strona %p z %P, %d 100%%"))});
        r.szczegoly = pasmo(5, {Pole(0, 0, 20, 5, QStringLiteral("Konto")),
                                Pole(20, 0, 30, 5, QStringLiteral("Kwota"), {}, Wyrownanie::Prawo, QStringLiteral("#,##0.00"))});
        Grupa g;
        g.kolumna = QStringLiteral("Konto");
        g.naglowek = pasmo(5, {Pole(0, 0, 20, 5, QStringLiteral("Konto"))});
        g.stopka = pasmo(5, {Licznik(0, 0, 10, 5), Suma(20, 0, 30, 5, QStringLiteral("Kwota"), QStringLiteral("#,##0.00"))});
        r.grupy << g;
        r.stopkaRaportu = pasmo(5, {Suma(20, 0, 30, 5, QStringLiteral("Kwota"), QStringLiteral("#,##0.00"))});
        r.stopkaStrony = pasmo(5, {Suma(0, 0, 30, 5, QStringLiteral("Kwota"), QStringLiteral("0.00"))});
        return r;
    }
};

TEST_F(RaportTest, BandsPrintInOrderWithGroupSumsCountsAndPlaceholders) {
    // The bands add up to 60: headers 10 + 5, group A 20, group B 15, report footer 5 and page
    // footer 5. They all fit on one page of the default height.
    const auto strony = UlozStrony(zGrupami(), wiersze({{"A", 1}, {"A", 2.5}, {"B", 1000}}));
    ASSERT_EQ(strony.size(), 1);
    // Group A gives its header, two details, then the count 2 and the sum 1,00 + 2,50 = 3,50. Both
    // start afresh for B, which shows 1 and 1 000,00. The pattern without a comma prints the last
    // total without a thousands space.
    EXPECT_EQ(teksty(strony[0]), (QStringList{
        "R:Zestawienie", "Strona 1 z 1, 2026-03-15 100%",
        "A", "A", "1,00", "A", "2,50", "2", "3,50",
        "B", "B", "1 000,00", "1", "1 000,00",
        "1 003,50",      // report footer
        "1003,50"}));    // page footer: the rows of the page
}

TEST_F(RaportTest, FullPageBreaksBeforeTheBandThatDoesNotFitAndCountsPages) {
    DefinicjaRaportu r = zGrupami();
    r.grupy.clear();
    r.naglowekRaportu = {};
    r.stopkaRaportu = {};
    r.wysokoscStrony = 30;   // page header 5, footer 5: four details a page
    const auto strony = UlozStrony(r, wiersze({{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}}));
    ASSERT_EQ(strony.size(), 2);
    // The footer sums just the rows of its own page: four times 1,00 here, and 1,00 on the second
    // page.
    EXPECT_EQ(teksty(strony[0]),
              (QStringList{"Strona 1 z 2, 2026-03-15 100%", "1", "1,00", "2", "1,00", "3", "1,00", "4", "1,00", "4,00"}));
    EXPECT_EQ(teksty(strony[1]), (QStringList{"Strona 2 z 2, 2026-03-15 100%", "5", "1,00", "1,00"}));
    // The page footer stands at the bottom of the page, whatever the page holds.
    EXPECT_DOUBLE_EQ(strony[1].last().y, 25);
    // Item 0 is the page header, so item 1 is the first detail, directly below the header's 5.
    EXPECT_DOUBLE_EQ(strony[1][1].y, 5);
}

TEST_F(RaportTest, KeepTogetherGroupHeaderMovesWithItsFirstDetail) {
    DefinicjaRaportu r = zGrupami();
    r.naglowekRaportu = {};
    r.stopkaRaportu = {};
    r.grupy[0].stopka = {};
    r.grupy[0].naglowek.razem = true;
    r.wysokoscStrony = 25;   // room for three bands below the page header
    // The page has 25 - 5 - 5 = 15 left for bands. The header of A and its two details fill it, so
    // page two opens with the header of B and its detail.
    const auto strony = UlozStrony(r, wiersze({{"A", 1}, {"A", 1}, {"B", 1}}));
    ASSERT_EQ(strony.size(), 2);
    // Text 0 is the page header, hence the start at 1.
    EXPECT_EQ(teksty(strony[1]).mid(1, 2), (QStringList{"B", "B"}));
}

TEST_F(RaportTest, NoRowsStillPrintsHeadersAndFooters) {
    const auto strony = UlozStrony(zGrupami(), {});
    ASSERT_EQ(strony.size(), 1);
    // Without rows no group is opened, so neither a group header nor a count appears. The two
    // zeros are the report footer and the page footer.
    EXPECT_EQ(teksty(strony[0]), (QStringList{"R:Zestawienie", "Strona 1 z 1, 2026-03-15 100%", "0,00", "0,00"}));
}

TEST_F(RaportTest, TextBoxesAlignAndBreakLongTextsAtWordsAndLineFeeds) {
    DefinicjaRaportu r;
    r.marginesLewy = 10;
    r.marginesGorny = 20;
    const Czcionka c{QStringLiteral("Lucida Console"), 10, false};
    const double znak = 10 * 0.6 * 25.4 / 72, linia = 10 * 1.2 * 25.4 / 72;
    r.szczegoly = pasmo(50, {
        Pole(0, 0, 10 * znak, linia, QStringLiteral("T"), c, Wyrownanie::Prawo),
        Pole(0, 10, 10 * znak, linia, QStringLiteral("T"), c, Wyrownanie::Srodek),
        Pole(0, 20, 10 * znak, 3 * linia, QStringLiteral("D"), c, Wyrownanie::Lewo),
    });
    const auto s = UlozStrony(r, {Wiersz{{"T", "abcd"}, {"D", "ala ma kota\nprzecinek i bardzo-dlugie-slowo"}}});
    ASSERT_EQ(s[0].size(), 5);
    // The box is ten characters wide and "abcd" takes four. The six left over all go before the
    // text when it is right-aligned, and three of them when it is centred.
    EXPECT_NEAR(s[0][0].x, 10 + 6 * znak, 1e-9);
    EXPECT_NEAR(s[0][1].x, 10 + 3 * znak, 1e-9);
    // "ala ma kota" has 11 characters and breaks at the last space that fits; "przecinek i" also
    // has 11, so "i" would start a fourth line.
    EXPECT_EQ(teksty(s[0]).mid(2), (QStringList{"ala ma", "kota", "przecinek"}));   // cut at the box's three lines
    // Item 4 is the third line of the last box: top margin 20, box offset 20, then two lines down.
    EXPECT_NEAR(s[0][4].y, 20 + 20 + 2 * linia, 1e-9);
}

TEST_F(RaportTest, PrintsEveryPageThroughThePrinterWithFontsPositionsAndDrawings) {
    DefinicjaRaportu r;
    r.marginesLewy = 5;
    r.marginesGorny = 5;
    r.wysokoscStrony = 20;
    r.naglowekStrony = pasmo(10, {Linia(0, 1, 30, 0), Prostokat(0, 2, 10, 4), Elipsa(20, 2, 6, 4)});
    // A header of 10 and a detail of 10 fill the height of 20, so each row gets its own page.
    r.szczegoly = pasmo(10, {Pole(1, 2, 40, 5, QStringLiteral("K"), {QStringLiteral("Arial"), 6, true})});
    auto& d = zainstalujDrukarkeRejestrujaca();
    ASSERT_TRUE(Drukuj(r, {Wiersz{{"K", "x"}}, Wiersz{{"K", "y"}}}, d));
    // A line's width and height become its end point (5 + 30, 6 + 0), and the ellipse becomes a
    // circle with centre 5 + 20 + 3, 5 + 2 + 2 and radius 2. The text lies at 5 + 1 and 5 + 10 +
    // 2. The font is set once and still holds on page two.
    EXPECT_EQ(d.wywolania, (QStringList{
        "kreska 5 6 35 6", "ramka 5 7 15 11", "okrag 28 9 2",
        "czcionka Arial", "rozmiar 6", "pogrubienie 1", "pozycja 6 17", "linia x",
        "nowa strona",
        "kreska 5 6 35 6", "ramka 5 7 15 11", "okrag 28 9 2",
        "pozycja 6 17", "linia y", "koniec"}));
}

TEST_F(RaportTest, CancelledPrinterDialogPrintsNothingAndAFailureDiscardsTheDocument) {
    DefinicjaRaportu r;
    r.szczegoly = pasmo(5, {Etykieta(0, 0, 10, 5, QStringLiteral("a"))});
    auto& d = zainstalujDrukarkeRejestrujaca();
    ScriptedDialogs& okna = zainstalujDialogi();
    okna.drukarki = {std::nullopt};
    EXPECT_FALSE(Drukuj(r, {Wiersz{}}, d, true));
    EXPECT_TRUE(d.wywolania.isEmpty());
    EXPECT_TRUE(Drukuj(r, {Wiersz{}}, d, false));   // without the dialog it prints, asking nothing
    // Still one: the cancelled dialog above was the only one shown.
    EXPECT_EQ(okna.oknaDrukarki, 1);
    EXPECT_TRUE(d.wybory.isEmpty());
    // What the dialog chose goes with the document.
    const WyborDrukarki biuro{QStringLiteral("Biuro"), QString(), 2, false, 1};
    okna.drukarki = {biuro};
    EXPECT_TRUE(Drukuj(r, {Wiersz{}}, d, true));
    EXPECT_EQ(d.wybory, QList<WyborDrukarki>{biuro});
    EXPECT_EQ(d.wywolania.last(), QStringLiteral("koniec"));

    // Cancelling returns false, while a printer failure is thrown as Blad, so callers can tell the
    // two apart.
    installDrukarka(nullptr);   // no printer: every call fails
    EXPECT_THROW(Drukuj(r, {Wiersz{}}, drukarka()), Blad);
}

TEST_F(RaportTest, ValuesFormatByKindAndPattern) {
    EXPECT_EQ(TekstPola(QVariant::fromValue(Kwota::zGroszy(-123456)), "#,###,##0.00"), "-1 234,56");
    EXPECT_EQ(TekstPola(QVariant::fromValue(Kwota::zGroszy(5)), ""), "0,05");
    EXPECT_EQ(TekstPola(QDate(2024, 5, 31), ""), "2024-05-31");
    EXPECT_EQ(TekstPola(QDate(2024, 5, 31), "dd.MM.yyyy"), "31.05.2024");
    EXPECT_EQ(TekstPola(qint64(7), "000"), "007");
    // A null value stays empty and does not become 0,00; below, a text ignores a number pattern.
    EXPECT_EQ(TekstPola(QVariant(), "0.00"), "");
    EXPECT_EQ(TekstPola(QStringLiteral("tekst"), "0.00"), "tekst");
}

} // namespace
} // namespace klient::wydruki
