/*
 * Pins down the text forms that go into a PDF: numbers in three styles, ASCII85 data, literal
 * strings and dates. Tables of input and expected output drive most cases, and a failing row names
 * its input. The number tests share a fixture that changes process-wide locale settings and puts
 * them back.
 */
#include <gtest/gtest.h>

#include "pdf/PdfTekst.h"

#include <QLocale>
#include <QTimeZone>
#include <clocale>

using namespace klient::pdf;

namespace {

// Numbers keep "." whatever the locale: the cases run under a decimal-comma locale.
class LiczbyPdf : public ::testing::Test {
protected:
    void SetUp() override {
        poprzedni_ = QLocale();
        // Qt and the C library keep separate locales, and a formatter could take its decimal
        // separator from either, so both are switched.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
    }
    void TearDown() override {
        QLocale::setDefault(poprzedni_);
        std::setlocale(LC_NUMERIC, "C");
    }
    QLocale poprzedni_;
};

TEST_F(LiczbyPdf, FormatNumRoundsToThreePlacesWithoutTrailingZeros) {
    // 28.2 cm is 799.3701 points, which rounds to 799.370 and loses its last zero. A value that
    // rounds to zero loses its sign too: -0.0004 gives "0", not "-0".
    const struct { double v; int miejsca; const char* tekst; } przypadki[] = {
        {595.2, 3, "595.2"},          {842, 3, "842"},
        {28.2 * 72 / 2.54, 3, "799.37"}, {0.01 * 72 / 2.54, 3, "0.283"},
        {-0.5, 3, "-0.5"},            {0.0004, 3, "0"},
        {-0.0004, 3, "0"},            {1190.5, 3, "1190.5"},
        {123456789.0, 3, "123456789"}, {1.0 / 3, 3, "0.333"},
        {0.5, 0, "0"},                {1.5, 0, "2"},   // a half goes to the even neighbour
    };
    for (const auto& p : przypadki) EXPECT_EQ(FormatNum(p.v, p.miejsca), p.tekst) << p.v;
}

TEST_F(LiczbyPdf, FormatDecimalKeepsEveryPlaceAndRoundsHalvesAway) {
    // 0.125 is exact in binary, so it is a true half and shows the rounding away from zero. With
    // no places the point still stays: 12 gives "12.".
    const struct { double v; int miejsca; const char* tekst; } przypadki[] = {
        {1234.5, 2, "1234.50"}, {-0.5, 2, "-0.50"}, {12, 0, "12."}, {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},   {841.89, 2, "841.89"}, {0.866025, 5, "0.86603"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(FormatDecimal(p.v, p.miejsca), p.tekst) << p.v;
}

TEST_F(LiczbyPdf, GeneralFormHasNoExponentAndNoTrailingZeros) {
    EXPECT_EQ(LiczbaOgolna(595.28), "595.28");
    EXPECT_EQ(LiczbaOgolna(842), "842");
    // Fifteen significant digits are kept.
    EXPECT_EQ(LiczbaOgolna(72 / 2.54), "28.3464566929134");
    EXPECT_EQ(LiczbaOgolna(0.000001), "0.000001");
    EXPECT_EQ(LiczbaOgolna(-12.5), "-12.5");
}

TEST(Ascii85, EncodesGroupsAsTheDecodeFilterReadsThem) {
    // Only a full group of four zero bytes shortens to "z". A shorter last group of n bytes gives
    // n + 1 characters, so one zero byte is "!!" and "Man" takes four.
    const struct { QByteArray wejscie; const char* wynik; } przypadki[] = {
        {QByteArray(4, '\0'), "z~>"},
        {QByteArray(8, '\0'), "zz~>"},
        {QByteArray(1, '\0'), "!!~>"},
        {"Man ", "9jqo^~>"},
        {"Man", "9jqo~>"},
        {QByteArray("\xff\xff\xff\xff", 4), "s8W-!~>"},
        {QByteArray(), "~>"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(EncodeA85(p.wejscie), p.wynik) << p.wejscie.toHex().constData();
}

TEST(TekstyPdf, LiteralStringsAndDatesAreWellFormed) {
    EXPECT_EQ(EscapeText("a(b)\\c"), "a\\(b\\)\\\\c");
    EXPECT_EQ(TekstInfo(QStringLiteral("Raport (1)")), "(Raport \\(1\\))");
    EXPECT_EQ(TekstInfo(QStringLiteral("Łódź")), "<FEFF014100F30064017A>");   // UTF-16BE
    const QDate d(2026, 3, 15);
    const QTime t(10, 20, 30);
    EXPECT_EQ(DataPdf(QDateTime(d, t, QTimeZone(3600))), "D:20260315102030+01'00'");
    EXPECT_EQ(DataPdf(QDateTime(d, t, QTimeZone(7200))), "D:20260315102030+02'00'");
    // The offset is in seconds east of UTC: -19800 is five and a half hours west, and zero is
    // written as Z.
    EXPECT_EQ(DataPdf(QDateTime(d, t, QTimeZone(-19800))), "D:20260315102030-05'30'");
    EXPECT_EQ(DataPdf(QDateTime(d, t, QTimeZone(0))), "D:20260315102030Z");
}

} // namespace
