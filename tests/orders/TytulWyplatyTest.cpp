/*
 * Checks both directions of the payout title: ZbudujTytulWyplaty packs document, PESEL, validity
 * date and free text into one tagged string cut into four lines of 35 characters, and
 * CzytajTytulWyplaty joins the lines and walks the tags in the same order. The two are not exact
 * inverses. Reading puts the free text in capitals and refills the text boxes by length, and a
 * document without a number comes back as a passport.
 */
#include "orders/TytulWyplaty.h"

#include <gtest/gtest.h>

namespace klient::zlecenia {
namespace {

// Passed to the reader as the fallback validity date; it differs from the dates in the titles, so
// a fallback can be told from a date that was read.
const QDate Domyslna(2026, 6, 14);

struct Budowa {
    const char* opis;
    TytulWyplaty t;
    LinieTytulu linie;
};

class BudowaTytulu : public ::testing::TestWithParam<Budowa> {};

TEST_P(BudowaTytulu, WritesTheTaggedPiecesCutInto35) {
    EXPECT_EQ(ZbudujTytulWyplaty(GetParam().t), GetParam().linie) << GetParam().opis;
}

// Cuts fall wherever character 35 lands, even inside a date: in the first case the tags, number
// and PESEL take 34 characters, so only the 2 of 2026 stays on line one. The blank between the two
// texts is written even when both are empty. In the passport case 35 a, a blank and 80 b follow
// the tags, and only 55 b fit before the 140-character limit.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, BudowaTytulu,
    ::testing::Values(
        Budowa{"identity card with a number",
               {DowodOsobisty, QStringLiteral(" ABS123456 "), QStringLiteral("44051401359"), QDate(2026, 5, 1),
                QStringLiteral(" wypłata "), QStringLiteral("marzec")},
               {QStringLiteral("/TI/1ABS123456/PSL/44051401359/DW/2"), QStringLiteral("026-05-01/TXT/wypłata marzec"),
                QString(), QString()}},
        Budowa{"identity card without a number is code 2",
               {DowodOsobisty, QString(), QStringLiteral("440514 01359"), QDate(2026, 5, 1), QString(), QString()},
               {QStringLiteral("/TI/2/PSL/440514 01359/DW/2026-05-0"), QStringLiteral("1/TXT/ "), QString(), QString()}},
        Budowa{"passport, a title beyond 140 characters is cut",
               {Paszport, QStringLiteral("ZS1234567"), QStringLiteral("44051401359"), QDate(2026, 5, 1),
                QString(35, QLatin1Char('a')), QString(80, QLatin1Char('b'))},
               {QStringLiteral("/TI/2ZS1234567/PSL/44051401359/DW/2"), QStringLiteral("026-05-01/TXT/") + QString(21, QLatin1Char('a')),
                QString(14, QLatin1Char('a')) + QLatin1Char(' ') + QString(20, QLatin1Char('b')),
                QString(35, QLatin1Char('b'))}}));

struct Odczyt {
    const char* opis;
    LinieTytulu linie;
    TytulWyplaty t;
};

class OdczytTytulu : public ::testing::TestWithParam<Odczyt> {};

// Fields are compared one by one so that a failure names the field that differs.
TEST_P(OdczytTytulu, ReadsWhatTheWalkReaches) {
    const TytulWyplaty t = CzytajTytulWyplaty(GetParam().linie, Domyslna);
    const TytulWyplaty& w = GetParam().t;
    EXPECT_EQ(t.rodzaj, w.rodzaj) << GetParam().opis;
    EXPECT_EQ(t.numer, w.numer) << GetParam().opis;
    EXPECT_EQ(t.pesel, w.pesel) << GetParam().opis;
    EXPECT_EQ(t.waznosc, w.waznosc) << GetParam().opis;
    EXPECT_EQ(t.tekst1, w.tekst1) << GetParam().opis;
    EXPECT_EQ(t.tekst2, w.tekst2) << GetParam().opis;
}

// The walk goes TI, PSL, DW, TXT and stops at the first tag that isn't where it is expected; what
// remains becomes free text. With number AB/C123 the number ends at AB, /C123 is not /PSL/, so
// PESEL stays empty and the date stays at the default. A bad date such as jutro does not stop the
// walk, and the text after TXT is still found. In the last case 6 a, 35 b and 10 c make 51
// characters, split 35 and 16 between the boxes.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, OdczytTytulu,
    ::testing::Values(
        Odczyt{"a plain title is free text in capitals",
               {QStringLiteral("Faktura 1/2026"), QString(), QString(), QString()},
               {DowodOsobisty, QString(), QString(), Domyslna, QStringLiteral("FAKTURA 1/2026"), QString()}},
        Odczyt{"the editor's own title",
               {QStringLiteral("/TI/1ABS123456/PSL/44051401359/DW/2"), QStringLiteral("026-05-01/TXT/wypłata marzec"),
                QString(), QString()},
               {DowodOsobisty, QStringLiteral("ABS123456"), QStringLiteral("44051401359"), QDate(2026, 5, 1),
                QStringLiteral("WYPŁATA MARZEC"), QString()}},
        Odczyt{"the payout-file import joins lines 3 and 4 without a blank",
               {QStringLiteral("/TI/1ABS123456/PSL/44051401359"), QStringLiteral("/DW/2026-05-01/TXT/"),
                QStringLiteral("pierwsza linia"), QStringLiteral("druga")},
               {DowodOsobisty, QStringLiteral("ABS123456"), QStringLiteral("44051401359"), QDate(2026, 5, 1),
                QStringLiteral("PIERWSZA LINIADRUGA"), QString()}},
        Odczyt{"code 2 reads back as a passport",
               {QStringLiteral("/TI/2/PSL/44051401359/DW/2026-05-01/"), QStringLiteral("TXT/ "), QString(), QString()},
               {Paszport, QString(), QStringLiteral("44051401359"), QDate(2026, 5, 1), QStringLiteral(" "), QString()}},
        Odczyt{"a slash in the number stops the walk",
               {QStringLiteral("/TI/1AB/C123/PSL/1/DW/2026-05-01/TXT/x"), QString(), QString(), QString()},
               {DowodOsobisty, QStringLiteral("AB"), QString(), Domyslna, QStringLiteral("/C123/PSL/1/DW/2026-05-01/TXT/X"),
                QString()}},
        Odczyt{"a date that is none keeps the default",
               {QStringLiteral("/TI/1A/PSL/1/DW/jutro/TXT/t"), QString(), QString(), QString()},
               {DowodOsobisty, QStringLiteral("A"), QStringLiteral("1"), Domyslna, QStringLiteral("T"), QString()}},
        Odczyt{"free text beyond 35 characters goes on in the second box",
               {QStringLiteral("/TI/2/PSL//DW/2026-05-01/TXT/") + QString(6, QLatin1Char('a')), QString(35, QLatin1Char('b')),
                QString(10, QLatin1Char('c')), QString()},
               {Paszport, QString(), QString(), QDate(2026, 5, 1), QString(6, QLatin1Char('A')) + QString(29, QLatin1Char('B')),
                QString(6, QLatin1Char('B')) + QString(10, QLatin1Char('C'))}}));

// The texts are already in capitals because reading would change them otherwise.
TEST(TytulWyplaty, ReadsBackWhatItWrote) {
    const TytulWyplaty t{DowodOsobisty, QStringLiteral("ABS123456"), QStringLiteral("44051401359"), QDate(2026, 7, 1),
                         QStringLiteral("RATA"), QStringLiteral("LIPIEC")};
    const TytulWyplaty r = CzytajTytulWyplaty(ZbudujTytulWyplaty(t), Domyslna);
    EXPECT_EQ(r.numer, t.numer);
    EXPECT_EQ(r.pesel, t.pesel);
    EXPECT_EQ(r.waznosc, t.waznosc);
    // The writer joined both texts with a blank, and the 11 characters fit in the first box, so
    // the original split is not restored.
    EXPECT_EQ(r.tekst1, QStringLiteral("RATA LIPIEC"));
}

} // namespace
} // namespace klient::zlecenia
