/*
 * Pins down, with tables of input and expected text, how patterns turn amounts, numbers and dates
 * into text and how Val reads a number from text. The decimal character is an argument of
 * FormatujWzorcem, with the comma as its default. KwotaNaEkranie and KwotaWKomunikacie take no
 * pattern and differ in how many decimals they show. The tests share no state, so each table can
 * grow on its own.
 */
#include "common/base/Formatowanie.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {
// The parse result is dereferenced unchecked, so the tables may hold only text that Kwota::zTekstu
// accepts.
Kwota k(const char* t) { return *Kwota::zTekstu(QString::fromLatin1(t)); }
}

TEST(Formatowanie, AmountPatterns) {
    struct Przypadek { const char* kwota; const char* wzorzec; const char* wynik; char przecinek; };
    // In the first row 1234.5 fills two of five groups, and the blanks after the three empty ones
    // stay: three blanks, then 1 234,50. A comma in the pattern becomes a blank only between
    // digits. Extra digits are kept: 12345678901234 has five more than the nine places, so its
    // first group reads 12345678. A # shows nothing for a missing digit, but the decimal character
    // remains, which is why 5 ends in a comma.
    const Przypadek przypadki[] = {
        // Literal blanks always appear, also in front of the first digit.
        {"1234.5", "### ### ### ### ##0.00", "   1 234,50", ','},
        {"1234.5", "### ### ### ##0.00", "  1 234,50", ','},
        {"0", "### ### ### ### ##0.00", "    0,00", ','},
        {"-1234.5", "### ### ### ##0.00", "-  1 234,50", ','},
        {"999999999999.99", "### ### ### ##0.00", "999 999 999 999,99", ','},
        {"12345678901234", "### ### ##0.00", "12345678 901 234,00", ','},   // extra digits go in front
        // Grouping with ",".
        {"1234567.891", "###,###,###,##0.00", "1 234 567,89", ','},
        {"0.5", "#,###,###,###,##0.00", "0,50", ','},
        {"-1000", "###,###,###,##0.00", "-1 000,00", ','},
        {"100", "###,###,###,##0.00", "100,00", ','},
        // Rounding half away from zero; a negative that rounds to zero has no sign.
        {"0.005", "#0.00", "0,01", ','},
        {"-0.005", "#0.00", "-0,01", ','},
        {"-0.004", "#0.00", "0,00", ','},
        {"2.5", "0", "3", ','},
        // Files that want a point.
        {"1234.5", "###########0.00", "1234.50", '.'},
        {"-7.1", "##############0.00", "-7.10", '.'},
        // Optional decimals and more decimals than the amount keeps.
        {"5", "#.##", "5,", ','},
        {"12.3", "##.#", "12,3", ','},
        {"1.2345", "0.000000", "1,234500", ','},
        {"0.5", "#.00", ",50", ','},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatujWzorcem(k(p.kwota), QString::fromLatin1(p.wzorzec), QLatin1Char(p.przecinek)),
                  QString::fromLatin1(p.wynik)) << p.kwota << " " << p.wzorzec;
}

// The one form of an amount on screen, the grids' cells and the boxes alike.
TEST(Formatowanie, AnAmountOnScreen) {
    const std::pair<const char*, const char*> przypadki[] = {
        {"1000", "1 000,00"}, {"0", "0,00"}, {"-2", "-2,00"}, {"-1234567.5", "-1 234 567,50"}, {"0.005", "0,01"},
    };
    for (const auto& [kwota, tekst] : przypadki) EXPECT_EQ(KwotaNaEkranie(k(kwota)), QString::fromUtf8(tekst)) << kwota;
}

// What a message box states is the amount kept, to the ten-thousandth: the screen's form,
// with the third and fourth decimals where the amount has them.
TEST(Formatowanie, AnAmountInAMessage) {
    // At least two decimals show and trailing zeros after them are dropped: -12.3450 reads
    // -12,345, yet 1234567.0001 keeps the zeros before its last 1. Without rounding, -0.004 keeps
    // its sign, which it loses under #0.00.
    const std::pair<const char*, const char*> przypadki[] = {
        {"1000.5", "1 000,50"}, {"0", "0,00"}, {"100.005", "100,005"}, {"-0.004", "-0,004"},
        {"1234567.0001", "1 234 567,0001"}, {"-12.3450", "-12,345"}, {"99999999999999.99", "99 999 999 999 999,99"},
    };
    for (const auto& [kwota, tekst] : przypadki) EXPECT_EQ(KwotaWKomunikacie(k(kwota)), QString::fromUtf8(tekst)) << kwota;
}

TEST(Formatowanie, WholeNumbersAndRates) {
    EXPECT_EQ(FormatujWzorcem(123, QStringLiteral("0000000000")), QStringLiteral("0000000123"));
    EXPECT_EQ(FormatujWzorcem(0, QStringLiteral("##########0")), QStringLiteral("0"));
    // Without a 0 in the pattern, zero has no digit to show and the text is empty.
    EXPECT_EQ(FormatujWzorcem(0, QStringLiteral("###")), QString());
    EXPECT_EQ(FormatujWzorcem(7, QStringLiteral("00")), QStringLiteral("07"));
    EXPECT_EQ(FormatujWzorcem(qint64(3), QStringLiteral("### ### ### ### ##0")), QStringLiteral("    3"));
    EXPECT_EQ(FormatujWzorcem(qint64(-1234567), QStringLiteral("###,###,###,###,##0")), QStringLiteral("-1 234 567"));
    EXPECT_EQ(FormatujWzorcem(4.5, QStringLiteral("0.000")), QStringLiteral("4,500"));
    EXPECT_EQ(FormatujWzorcem(-0.25, QStringLiteral("0.0000"), QLatin1Char('.')), QStringLiteral("-0.2500"));
    EXPECT_EQ(FormatujWzorcem(1234.5678, QStringLiteral("#,##0.00")), QStringLiteral("1 234,57"));
}

TEST(Formatowanie, DatePatterns) {
    const QDateTime t(QDate(2024, 5, 31), QTime(13, 5, 9));
    struct Przypadek { const char* wzorzec; const char* wynik; };
    // A single letter gives no leading zero and a double one does: month 5 is 5 under m and 05
    // under MM. Minutes can also be written nn.
    const Przypadek przypadki[] = {
        {"yyyymmddhhmmss", "20240531130509"},   // "mm" after hours is minutes
        {"yyyy-MM-dd hh:mm:ss", "2024-05-31 13:05:09"},
        {"MM-dd-yyyy", "05-31-2024"},
        {"yy-MM-dd hh:mm", "24-05-31 13:05"},
        {"dhhmmss", "31130509"},
        {"yyyyMM", "202405"},
        {"yyyy.MM.dd", "2024.05.31"},
        {"d.m.yyyy", "31.5.2024"},
        {"hh:nn", "13:05"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatujDate(t, QString::fromLatin1(p.wzorzec)), QString::fromLatin1(p.wynik)) << p.wzorzec;
    EXPECT_EQ(FormatujDate(QDate(2024, 2, 1), QStringLiteral("MM-dd-yyyy")), QStringLiteral("02-01-2024"));
    EXPECT_EQ(DataISO(QDate(2024, 2, 1)), QStringLiteral("2024-02-01"));
    EXPECT_EQ(DataCzasISO(t), QStringLiteral("2024-05-31 13:05:09"));
    EXPECT_EQ(DataISO(QDate()), QString());
}

TEST(Formatowanie, ValReadsTheLeadingNumber) {
    struct Przypadek { const char* tekst; double wartosc; };
    // Blanks and tabs are skipped even between digits, so 1 blank 2 reads as 12. Reading stops at
    // the first character that cannot continue the number, such as the second point in 1.2.3 or
    // the minus in 1-2. An exponent without digits is ignored, and text that starts with no number
    // gives 0.
    const Przypadek przypadki[] = {
        {"12a", 12}, {" 1 2", 12}, {"abc", 0}, {"", 0}, {"-3.5x", -3.5}, {"1e3", 1000},
        {"1e", 1}, {"+7", 7}, {"1-2", 1}, {".5", 0.5}, {"1.2.3", 1.2}, {"\t0 5", 5}, {"-", 0},
    };
    for (const auto& p : przypadki) EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(p.tekst)), p.wartosc) << p.tekst;
}
