#include "common/base/StronyKodowe.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

QByteArray wszystkieBajty() {
    QByteArray b(256, '\0');
    for (int i = 0; i < 256; ++i) b[i] = static_cast<char>(i);
    return b;
}

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

} // namespace

TEST(StronyKodowe, EveryByteRoundTripsThroughEachPage) {
    const QByteArray b = wszystkieBajty();
    EXPECT_EQ(doWin1250(zWin1250(b)), b);
    EXPECT_EQ(WindowsNaMazovia(MazoviaNaWindows(b)), b);
    EXPECT_EQ(WindowsNaLatin2(Latin2NaWindows(b)), b);
    // Windows-1250 bytes sent out to each page and read back.
    const QString tekst = zWin1250(b);
    EXPECT_EQ(MazoviaNaWindows(WindowsNaMazovia(tekst)), tekst);
    EXPECT_EQ(Latin2NaWindows(WindowsNaLatin2(tekst)), tekst);
    // Byte for byte: each table is a permutation with its exact inverse.
    EXPECT_EQ(bajty::WindowsNaMazovia(bajty::MazoviaNaWindows(b)), b);
    EXPECT_EQ(bajty::MazoviaNaWindows(bajty::WindowsNaMazovia(b)), b);
    EXPECT_EQ(bajty::WindowsNaLatin2(bajty::Latin2NaWindows(b)), b);
    EXPECT_EQ(bajty::Latin2NaWindows(bajty::WindowsNaLatin2(b)), b);
    QByteArray m = bajty::MazoviaNaWindows(b), l = bajty::Latin2NaWindows(b);
    std::sort(m.begin(), m.end(), [](char x, char y) { return uchar(x) < uchar(y); });
    std::sort(l.begin(), l.end(), [](char x, char y) { return uchar(x) < uchar(y); });
    EXPECT_EQ(m, b);
    EXPECT_EQ(l, b);
    // The lower half is the same in every page.
    EXPECT_EQ(bajty::MazoviaNaWindows(b.left(128)), b.left(128));
    EXPECT_EQ(zWin1250(b.left(128)), QString::fromLatin1(b.left(128)));
}

TEST(StronyKodowe, PolishLettersStandWhereThePagesPutThem) {
    struct Litera { const char* utf8; uchar win, maz, cp852; };
    const Litera litery[] = {
        {"Ą", 0xA5, 0x8F, 0xA4}, {"Ć", 0xC6, 0x95, 0x8F}, {"Ę", 0xCA, 0x90, 0xA8}, {"Ł", 0xA3, 0x9C, 0x9D},
        {"Ń", 0xD1, 0xA5, 0xE3}, {"Ó", 0xD3, 0xA3, 0xE0}, {"Ś", 0x8C, 0x98, 0x97}, {"Ź", 0x8F, 0xA0, 0x8D},
        {"Ż", 0xAF, 0xA1, 0xBD}, {"ą", 0xB9, 0x86, 0xA5}, {"ć", 0xE6, 0x8D, 0x86}, {"ę", 0xEA, 0x91, 0xA9},
        {"ł", 0xB3, 0x92, 0x88}, {"ń", 0xF1, 0xA4, 0xE4}, {"ó", 0xF3, 0xA2, 0xA2}, {"ś", 0x9C, 0x9E, 0x98},
        {"ź", 0x9F, 0xA6, 0xAB}, {"ż", 0xBF, 0xA7, 0xBE},
    };
    for (const auto& l : litery) {
        const QString z = QString::fromUtf8(l.utf8);
        EXPECT_EQ(doWin1250(z), QByteArray(1, char(l.win))) << l.utf8;
        EXPECT_EQ(WindowsNaMazovia(z), QByteArray(1, char(l.maz))) << l.utf8;
        EXPECT_EQ(WindowsNaLatin2(z), QByteArray(1, char(l.cp852))) << l.utf8;
        EXPECT_EQ(MazoviaNaWindows(QByteArray(1, char(l.maz))), z) << l.utf8;
        EXPECT_EQ(Latin2NaWindows(QByteArray(1, char(l.cp852))), z) << l.utf8;
    }
}

TEST(StronyKodowe, CodesWithoutCounterpartAndUnassignedBytes) {
    struct Bajt { QByteArray (*f)(const QByteArray&); const char* we; const char* wy; };
    const Bajt przypadki[] = {
        {bajty::WindowsNaMazovia, "80", "85"},   // euro sign: Mazovia has none
        {bajty::MazoviaNaWindows, "85", "80"},
        {bajty::MazoviaNaWindows, "9b", "9b"},   // the one upper code Mazovia leaves in place
        {bajty::WindowsNaMazovia, "9b", "9b"},
        {bajty::MazoviaNaWindows, "e1", "cf"},   // Mazovia ß is not paired with Windows ß
        {bajty::WindowsNaMazovia, "c7", "80"},
        {bajty::Latin2NaWindows, "aa", "80"},    // the not sign is not carried over
        {bajty::WindowsNaLatin2, "ac", "d9"},
        {bajty::WindowsNaLatin2, "a5", "a4"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(p.f(hex(p.we)), hex(p.wy)) << p.we;

    // The five bytes Windows-1250 leaves unassigned keep their own C1 code points.
    EXPECT_EQ(zWin1250(hex("8183889098")), QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098"));
    EXPECT_EQ(zWin1250(hex("80")), QString::fromUtf16(u"\u20AC"));
    // A character the page lacks is written as "?", one per character (even outside the BMP).
    EXPECT_EQ(doWin1250(QString::fromUtf16(u"a\u4E2Db\U0001F600c")), QByteArray("a?b?c"));
    EXPECT_EQ(kodWin1250(QChar(0x0142)), 0xB3);
    EXPECT_EQ(kodWin1250(QChar(0x4E2D)), -1);

    // Whole words, both ways.
    EXPECT_EQ(MazoviaNaWindows(hex("8f95909ca5a398a0a1")), QStringLiteral("ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_EQ(MazoviaNaWindows(hex("868d9192a4a29ea6a7")), QStringLiteral("ąćęłńóśźż"));
    EXPECT_EQ(WindowsNaLatin2(QStringLiteral("ĄĆĘŁŃÓŚŹŻ")), hex("a48fa89de3e0978dbd"));
    EXPECT_TRUE(MazoviaNaWindows(QByteArray()).isEmpty());
}

TEST(StronyKodowe, LetterRepairMapsEachCodeOnce) {
    // The 18 garbled codes, in Windows-1250, and the letters they stand for.
    const QString zepsute = zWin1250(hex("8e8f9c9d9ea5b9bcc5c6c9d7e1e5e6edf3fa"));
    EXPECT_EQ(ZnakiNaWindows(zepsute), QStringLiteral("źćŚŁżńŃĆęĄĘśŹłąŻóÓ"));
    EXPECT_EQ(bajty::ZnakiNaWindows(hex("8e8f9c9d9ea5b9bcc5c6c9d7e1e5e6edf3fa")),
              doWin1250(QStringLiteral("źćŚŁżńŃĆęĄĘśŹłąŻóÓ")));
    // Proper text is altered: ć -> ą (and ą then stays), Ą -> ń, Ć -> Ą; ó and the rest pass.
    EXPECT_EQ(ZnakiNaWindows(QStringLiteral("ćĄĆó xyz ę")), QStringLiteral("ąńĄó xyz ę"));
    // A Mazovia text read as CP852 comes out right.
    const QByteArray mazowia = WindowsNaMazovia(QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"));
    EXPECT_EQ(ZnakiNaWindows(Latin2NaWindows(mazowia)), QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"));
    // The one-pass form gives the same for every byte.
    QByteArray wszystkie;
    for (int b = 0; b < 256; ++b) wszystkie.append(static_cast<char>(b));
    EXPECT_EQ(MazoviaJakoLatin2NaWindows(wszystkie), ZnakiNaWindows(Latin2NaWindows(wszystkie)));
    EXPECT_EQ(MazoviaJakoLatin2NaWindows(mazowia), QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"));
}

TEST(StronyKodowe, FieldCleaners) {
    const QByteArray kawalek("\"  czynsz, woda \",");
    EXPECT_EQ(PoleCSVNaWindows(kawalek), QStringLiteral("czynsz woda"));
    EXPECT_EQ(CzystePole(QString::fromLatin1(kawalek)), QStringLiteral("czynsz woda"));
    EXPECT_EQ(PoleNaWindows("\"czynsz, woda\","), QStringLiteral("czynsz, woda,"));
    EXPECT_EQ(PoleNaWindows("\"  czynsz, woda \""), QStringLiteral("czynsz, woda"));
    EXPECT_EQ(PoleCSVNaWindows("\" , \",  \""), QString());
    EXPECT_EQ(CzystePole(QStringLiteral("\",\" ")), QString());
    // Tabs and inner runs of blanks stay; the field is read from Mazovia.
    EXPECT_EQ(PoleCSVNaWindows(QByteArray("\"\tA  ") + hex("9c") + "\""), QStringLiteral("\tA  Ł"));

    EXPECT_EQ(PoleNaMazovia(QStringLiteral("Łódź, ul. Długa,"), false), WindowsNaMazovia(QStringLiteral("Łódź  ul. Długa")));
    EXPECT_EQ(PoleNaMazovia(QStringLiteral(" \"a,b\", "), true), QByteArray("a,b,"));
    for (const auto& pusty : {PoleCSVNaWindows({}), PoleNaWindows({}), CzystePole({}), ZnakiNaWindows({})})
        EXPECT_TRUE(pusty.isEmpty());
    EXPECT_TRUE(PoleNaMazovia(QString(), false).isEmpty());
}
