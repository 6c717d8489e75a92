// What every file format shares: the code pages of the bank's files, and the registry of
// the formats of one kind.
#include "TestEnv.h"
#include "common/FormatyPlikow.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

TEST(FormatyPlikow, PolishLettersSurviveEveryCodePage) {
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻĆ 123,-.");
    for (StronaKodowa s : {StronaKodowa::Windows1250, StronaKodowa::Latin2, StronaKodowa::Mazovia}) {
        const QByteArray bajty = koduj(tekst, s);
        EXPECT_EQ(bajty.size(), tekst.size()) << int(s);
        EXPECT_EQ(dekoduj(bajty, s), tekst) << int(s);
    }
    // The pages differ: "ą" is 0xB9 in Windows-1250, 0xA5 in CP852 and 0x86 in Mazovia.
    EXPECT_EQ(koduj(QStringLiteral("ą"), StronaKodowa::Windows1250), QByteArray("\xB9"));
    EXPECT_EQ(koduj(QStringLiteral("ą"), StronaKodowa::Latin2), QByteArray("\xA5"));
    EXPECT_EQ(koduj(QStringLiteral("ą"), StronaKodowa::Mazovia), QByteArray("\x86"));
}

struct Format {
    QString n, f;
    QString nazwa() const { return n; }
    QString filtr() const { return f; }
};

TEST(FormatyPlikow, TheRegistryKeepsEachNameOnceInOrder) {
    RejestrFormatow<Format> r;
    r.dodaj(std::make_unique<Format>(Format{QStringLiteral("ELIXIR"), QStringLiteral("Pliki ELIXIR (*.txt)")}));
    r.dodaj(std::make_unique<Format>(Format{QStringLiteral("CSV"), QStringLiteral("Pliki CSV (*.csv)")}));
    EXPECT_THROW(r.dodaj(std::make_unique<Format>(Format{QStringLiteral("CSV"), QStringLiteral("x")})), Blad);

    ASSERT_NE(r.znajdz(QStringLiteral("CSV")), nullptr);
    EXPECT_EQ(r.znajdz(QStringLiteral("CSV"))->filtr(), QStringLiteral("Pliki CSV (*.csv)"));
    EXPECT_EQ(r.znajdz(QStringLiteral("csv")), nullptr);
    ASSERT_EQ(r.wszystkie().size(), 2u);
    EXPECT_EQ(r.wszystkie()[0]->nazwa(), QStringLiteral("ELIXIR"));
    EXPECT_EQ(r.filtry(), QStringLiteral("Pliki ELIXIR (*.txt);;Pliki CSV (*.csv)"));
}

} // namespace
