/*
 * Checks that a money amount is held exactly as whole ten-thousandths of a zloty, both when read
 * from text and when printed back.
 */
#include "common/base/Kwota.h"

#include <gtest/gtest.h>

using klient::Kwota;

TEST(Kwota, ParsesAndRefuses) {
    struct Case { const char* in; std::optional<std::int64_t> units; };
    // One unit is 0,0001, so 1234,56 gives 12345600. A fifth decimal passes as 0 but not as 6, and
    // fifteen nines are refused because times 10000 they exceed 64 bits.
    const Case cases[] = {
        {"1234,56", 12345600}, {"-1234.5", -12345000}, {" 12 345,00 ", 123450000},
        {"0,0001", 1}, {",5", 5000}, {"7", 70000}, {"+3,10", 31000},
        {"1,23450", 12345}, {"1,23456", std::nullopt},
        {"1.234,56", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"12a", std::nullopt}, {"99999999999999", 999999999999990000LL}, {"999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto k = Kwota::zTekstu(QString::fromUtf8(c.in));
        // Stops on a mismatch, so *c.units below is read only when present.
        ASSERT_EQ(k.has_value(), c.units.has_value()) << c.in;
        if (k) { EXPECT_EQ(k->jednostki(), *c.units) << c.in; }
    }
}

TEST(Kwota, FormatsAndRoundsHalfAwayFromZero) {
    EXPECT_EQ(Kwota::zJednostek(12345).tekst(), QStringLiteral("1,23"));
    EXPECT_EQ(Kwota::zJednostek(12350).tekst(), QStringLiteral("1,24"));
    EXPECT_EQ(Kwota::zJednostek(-12350).tekst(), QStringLiteral("-1,24"));
    // 49 units are under half a grosz and round to zero, which drops the minus sign too.
    EXPECT_EQ(Kwota::zJednostek(-49).tekst(), QStringLiteral("0,00"));
    EXPECT_EQ(Kwota::zJednostek(-50).tekst(), QStringLiteral("-0,01"));
    EXPECT_EQ(Kwota::zZlotych(5).tekst(0), QStringLiteral("5"));
    EXPECT_EQ(Kwota::zGroszy(-105).tekst(2, QLatin1Char('.')), QStringLiteral("-1.05"));
    EXPECT_EQ(Kwota::zJednostek(12350).grosze(), 124);
    EXPECT_EQ((Kwota::zGroszy(10) + Kwota::zGroszy(20)).tekst(), QStringLiteral("0,30"));
}
