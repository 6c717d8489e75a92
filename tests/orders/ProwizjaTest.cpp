/*
 * Covers the commission arithmetic, the reading and formatting of amounts typed as text, and the
 * remembered choice between a percentage and a fixed amount. The first two groups run as tables of
 * decimal-comma strings turned into Kwota by kw, so expected values stay exact. The last group
 * goes through stored settings, where each step depends on what the previous one saved.
 */
#include "orders/KwotaDyspozycji.h"
#include "orders/Prowizja.h"

#include "BazaZlecen.h"

#include <gtest/gtest.h>

namespace klient::zlecenia {
namespace {

// Dereferences the parse result unchecked, so each literal passed in must be a valid amount.
Kwota kw(const char* t) { return *Kwota::zTekstu(QString::fromUtf8(t)); }

struct Przypadek {
    const char* kwota;
    const char* procent;
    const char* prowizja;
};

class ProcentOdKwoty : public ::testing::TestWithParam<Przypadek> {};

TEST_P(ProcentOdKwoty, RoundsToGroszeWithAHalfToEven) {
    const auto& p = GetParam();
    EXPECT_EQ(ObliczProwizje(kw(p.kwota), kw(p.procent)), kw(p.prowizja)) << p.kwota << " at " << p.procent;
}

// Ties go to the even grosz: 1% of 1,5 is 0,015 and becomes 0,02, and 1% of 2,5 is 0,025 and also
// becomes 0,02. The large case gives 22499999,999775 before rounding, so it shows that no digits
// are lost on the way.
INSTANTIATE_TEST_SUITE_P(Przypadki, ProcentOdKwoty,
                         ::testing::Values(Przypadek{"1000", "1,5", "15"}, Przypadek{"0,5", "1", "0"},
                                           Przypadek{"1,5", "1", "0,02"}, Przypadek{"2,5", "1", "0,02"},
                                           Przypadek{"3,5", "1", "0,04"}, Przypadek{"1234,56", "100", "1234,56"},
                                           Przypadek{"999999999,99", "2,25", "22500000"},
                                           Przypadek{"10", "0", "0"}));

struct Tekst {
    const char* tekst;
    const char* prowizja;
};

class TekstProwizji : public ::testing::TestWithParam<Tekst> {};

TEST_P(TekstProwizji, ReadsTheLeadingNumber) {
    EXPECT_EQ(ProwizjaZTekstu(QString::fromUtf8(GetParam().tekst)), kw(GetParam().prowizja)) << GetParam().tekst;
}

// Reading stops at the first character that can't continue the number, so 15zł gives 15 and abc12
// gives zero. An exact half goes to even, 12,345 to 12,34, but anything beyond the half goes up,
// 12,3451 to 12,35.
INSTANTIATE_TEST_SUITE_P(Przypadki, TekstProwizji,
                         ::testing::Values(Tekst{"1 000,50", "1000,5"}, Tekst{"12,346", "12,35"}, Tekst{"12,345", "12,34"},
                                           Tekst{"12,3451", "12,35"}, Tekst{"abc12", "0"}, Tekst{"", "0"},
                                           Tekst{"15zł", "15"}, Tekst{"0,125", "0,12"}));

// The result is an error message, and an empty one means the value is accepted. Both limits are
// included, and unlike ProwizjaZTekstu a trailing letter makes the whole text invalid.
TEST(Procent, IsCheckedForANumberFrom0To100) {
    EXPECT_EQ(SprawdzProcent(QStringLiteral("100")), QString());
    EXPECT_EQ(SprawdzProcent(QStringLiteral("0")), QString());
    EXPECT_EQ(SprawdzProcent(QStringLiteral("1,5")), QString());
    EXPECT_EQ(SprawdzProcent(QStringLiteral("100,5")), QStringLiteral("Wartość musi być w zakresie od 0 do 100"));
    EXPECT_EQ(SprawdzProcent(QStringLiteral("-1")), QStringLiteral("Wartość musi być w zakresie od 0 do 100"));
    EXPECT_EQ(SprawdzProcent(QString()), QStringLiteral("To nie jest wartość liczbowa"));
    EXPECT_EQ(SprawdzProcent(QStringLiteral("1a")), QStringLiteral("To nie jest wartość liczbowa"));
}

TEST(PoleKwoty, LetsInOnlyWhatKeepsANumber) {
    EXPECT_TRUE(ZnakKwotyDozwolony(QStringLiteral("12"), QLatin1Char('3')));
    EXPECT_TRUE(ZnakKwotyDozwolony(QStringLiteral("12,5"), QLatin1Char('.')));   // a point always passes
    EXPECT_TRUE(ZnakKwotyDozwolony(QStringLiteral("12"), QLatin1Char(',')));
    // The first argument is the text already in the field, so a comma is refused here only because
    // one is present.
    EXPECT_FALSE(ZnakKwotyDozwolony(QStringLiteral("12,5"), QLatin1Char(',')));
    EXPECT_FALSE(ZnakKwotyDozwolony(QStringLiteral("12"), QLatin1Char('a')));
    EXPECT_TRUE(ZnakKwotyDozwolony(QStringLiteral("1 2"), QLatin1Char('3')));
    EXPECT_EQ(KwotaZTekstu(QStringLiteral("1234,56")), kw("1234,56"));
    EXPECT_EQ(KwotaZTekstu(QStringLiteral("12x")), std::nullopt);
    EXPECT_EQ(TekstKwoty(kw("1234,5")), QStringLiteral("1 234,50"));
    // TekstLiczby leaves out the thousands blank and trailing zeros that TekstKwoty writes.
    EXPECT_EQ(TekstLiczby(kw("1234,5")), QStringLiteral("1234,5"));
    EXPECT_EQ(TekstLiczby(kw("15")), QStringLiteral("15"));
}

class WyborProwizjiTest : public test::BazaZlecen {};

TEST_F(WyborProwizjiTest, RemembersTheModeAndTheValueOfThatModeOnly) {
    // These defaults hold only while no choice has been saved, so this read has to come before the
    // first save.
    const WyborProwizji brak = CzytajWyborProwizji();
    EXPECT_FALSE(brak.procentowa);
    EXPECT_EQ(brak.procent, QStringLiteral("0"));
    EXPECT_EQ(brak.kwota, QStringLiteral("0"));

    // In percentage mode the 99 is not stored, so the amount still reads as 0.
    ZapiszWyborProwizji({true, QStringLiteral("1,5"), QStringLiteral("99")});
    WyborProwizji w = CzytajWyborProwizji();
    EXPECT_TRUE(w.procentowa);
    EXPECT_EQ(w.procent, QStringLiteral("1,5"));
    EXPECT_EQ(w.kwota, QStringLiteral("0"));

    // In amount mode the 7 is dropped, and the 1,5 saved earlier survives.
    ZapiszWyborProwizji({false, QStringLiteral("7"), QStringLiteral("12,00")});
    w = CzytajWyborProwizji();
    EXPECT_FALSE(w.procentowa);
    EXPECT_EQ(w.procent, QStringLiteral("1,5"));
    EXPECT_EQ(w.kwota, QStringLiteral("12,00"));

    // Written straight to the settings key to show that the text -1 also reads as true.
    QSettings(QStringLiteral("klient"), QStringLiteral("klient")).setValue(QStringLiteral("Settings/Prowizja procentowa"), QStringLiteral("-1"));
    EXPECT_TRUE(CzytajWyborProwizji().procentowa);
}

} // namespace
} // namespace klient::zlecenia
