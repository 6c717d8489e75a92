#include "common/base/TekstBanku.h"

#include <gtest/gtest.h>

using namespace klient;

TEST(TekstBanku, LinesEndWithCrLfOrLf) {
    EXPECT_EQ(LinieTekstu("a,b\r\nc\n\r\nd"), (QList<QByteArray>{"a,b", "c", "", "d"}));
    EXPECT_EQ(LinieTekstu("a\r\n"), (QList<QByteArray>{"a"}));
    EXPECT_TRUE(LinieTekstu("").isEmpty());
    // A CR inside a line is data, not an end.
    EXPECT_EQ(LinieTekstu("a\rb\n"), (QList<QByteArray>{"a\rb"}));
}

TEST(TekstBanku, CutsByPositionWithAQuotedFieldHoldingCommas) {
    CiecieLinii c("12,\"Nowak, Jan\",\"x\",7");
    EXPECT_EQ(c.przecinkow(), 4);
    EXPECT_EQ(c.doPrzecinka(), QByteArray("12"));
    EXPECT_EQ(c.doCudzyslowuIPrzecinka(), QByteArray("\"Nowak, Jan\""));
    EXPECT_EQ(c.doPrzecinka(), QByteArray("\"x\""));
    // The last field has no comma after it: not taken, and the tail stays readable.
    EXPECT_FALSE(c.doPrzecinka().has_value());
    EXPECT_EQ(c.reszta(), QByteArray("7"));
    EXPECT_FALSE(c.doCudzyslowuIPrzecinka().has_value());
}

TEST(TekstBanku, PoleCSVRemovesQuotesAndCommasAndTrims) {
    EXPECT_EQ(PoleCSV("\"A, B\""), "A B");
    EXPECT_EQ(PoleCSV("   "), "");
}

TEST(TekstBanku, CutsAtLongerMarkersLeavingTheOpeningQuoteToTheNextField) {
    // Quoted fields that hold commas: a field ends before `,"`; title lines between `","`.
    CiecieLinii c("7,\"Kowal, Jan\",\"A, 1\",\"B\",\"C\",12,x");
    EXPECT_EQ(c.doZnacznika(",\"", 1), QByteArray("7"));
    EXPECT_TRUE(c.pominZnak('"'));
    EXPECT_FALSE(c.pominZnak('"'));
    EXPECT_EQ(c.doZnacznika("\",\"", 3), QByteArray("Kowal, Jan"));
    EXPECT_EQ(c.doZnacznika("\",\"", 3), QByteArray("A, 1"));
    EXPECT_EQ(c.doZnacznika("\",\"", 3), QByteArray("B"));
    EXPECT_FALSE(c.doZnacznika("\",\"", 3).has_value());
    EXPECT_EQ(c.doPrzecinka(), QByteArray("C\""));
    EXPECT_EQ(c.doPrzecinkaLubKonca(), QByteArray("12"));
    EXPECT_EQ(c.doPrzecinkaLubKonca(), QByteArray("x"));
    EXPECT_EQ(c.doPrzecinkaLubKonca(), QByteArray());
    EXPECT_FALSE(c.doPrzecinka().has_value());
}

TEST(TekstBanku, CutsAtAGivenDelimiterAndPassesOverBytes) {
    // A quoted field ends only at quote, comma, quote: a "\"," inside it does not end it.
    CiecieLinii c("1,\"ab\",x\",\"cd\",7");
    EXPECT_EQ(c.doPrzecinka(), QByteArray("1"));
    c.pomin(1);
    EXPECT_EQ(c.doOgranicznika("\",\""), QByteArray("ab\",x"));
    EXPECT_FALSE(c.doOgranicznika("\",\"").has_value());
    EXPECT_EQ(c.reszta(), QByteArray("cd\",7"));
    c.pomin(100);
    EXPECT_EQ(c.reszta(), QByteArray());
}
