/*
 * Checks how a chosen deposit offer becomes a transfer row, and the helpers that read the amount,
 * accept a link and word the question. The fixture starts a new row in an open recordset; the save
 * fills that row and writes it, and the test reads it back with SQL. The helpers need no database,
 * so their tests use no fixture.
 */
#include "orders/Lokata.h"

#include "BazaZlecen.h"
#include "transfers/NowyPrzelew.h"

#include <gtest/gtest.h>

namespace klient::zlecenia {
namespace {

class LokataTest : public test::BazaZlecen {
protected:
    void SetUp() override {
        BazaZlecen::SetUp();
        auto& g = G();
        g.NowyRekord = true;
        g.TrybOkna = przelewy::rodzajNowego::Lokata;
        g.WybranyRachunek = test::RachunekKarty;
        g.WybranyNrRach = 1;
        g.WalutaWybranegoRachunku = QStringLiteral("PLN");
        g.NazwaNadawcy1 = QStringLiteral("FIRMA TESTOWA SP. Z O.O.");
        g.NazwaNadawcy2 = QStringLiteral("  ");
        // The set is opened and the globals are filled before NowyPrzelew, which starts a new
        // deposit row for the card's account in this set.
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy"));
        przelewy::NowyPrzelew(rs);
    }
    void TearDown() override {
        // The set is closed first, while the database it reads from is still there.
        rs.Close();
        BazaZlecen::TearDown();
    }
    db::Recordset rs;
};

TEST_F(LokataTest, TheOrderNamesTheClientTwiceAndTheOfferInItsTitle) {
    // The 80 characters fill two title lines of 35 and the last 10 are dropped: the fourth line is
    // kept for the offer's number, 17.
    const QString opis = QString(35, QLatin1Char('a')) + QString(35, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
    ASSERT_TRUE(ZapiszLokate(baza(), rs, {17, opis}, Kwota::zGroszy(1250), QStringLiteral("0000012345")));
    db::Zapytanie z = baza().przygotuj(QStringLiteral(
        "SELECT Zus, Kwota, Tytul_1, Tytul_2, Tytul_3, Tytul_4, Rachunek_odbiorcy, Rachunek_nadawcy, Nazwa_nadawcy_1, "
        "Nazwa_odbiorcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_2 FROM Przelewy"));
    ASSERT_TRUE(z.krok());
    EXPECT_EQ(z.tekst(0), QStringLiteral("L"));
    // The column counts ten-thousandths: 1250 grosze are 12,50, stored as 125000.
    EXPECT_EQ(z.liczba(1), 125000);
    EXPECT_EQ(z.tekst(2), QStringLiteral("Założenie lokaty"));
    EXPECT_EQ(z.tekst(3), QString(35, QLatin1Char('a')));
    EXPECT_EQ(z.tekst(4), QString(35, QLatin1Char('b')));
    EXPECT_EQ(z.tekst(5), QStringLiteral("17"));
    EXPECT_EQ(z.tekst(6), QStringLiteral("0000012345"));
    EXPECT_EQ(z.tekst(7), test::RachunekKarty);
    EXPECT_EQ(z.tekst(8), QStringLiteral("FIRMA TESTOWA SP. Z O.O."));
    EXPECT_EQ(z.tekst(9), QStringLiteral("FIRMA TESTOWA SP. Z O.O."));
    EXPECT_EQ(z.wartosc(10), z.wartosc(11));
}

TEST_F(LokataTest, AShortDescriptionLeavesTheThirdLineEmpty) {
    ASSERT_TRUE(ZapiszLokate(baza(), rs, {3, QStringLiteral("Lokata 3M")}, Kwota::zZlotych(100), QStringLiteral("1")));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Tytul_2 FROM Przelewy")), QStringLiteral("Lokata 3M"));
    // COALESCE lets the unused line be null or empty.
    EXPECT_EQ(tekst(QStringLiteral("SELECT COALESCE(Tytul_3, '') FROM Przelewy")), QString());
}

TEST(KwotaLokaty, IsANumberAbove0) {
    EXPECT_EQ(KwotaLokaty(QStringLiteral("12,50")), Kwota::zGroszy(1250));
    EXPECT_EQ(KwotaLokaty(QStringLiteral("12.50")), Kwota::zGroszy(1250));
    EXPECT_EQ(KwotaLokaty(QStringLiteral("0.00")), std::nullopt);
    EXPECT_EQ(KwotaLokaty(QStringLiteral("-5")), std::nullopt);
    EXPECT_EQ(KwotaLokaty(QStringLiteral("abc")), std::nullopt);
    // The whole text has to be a number; leading digits are not enough.
    EXPECT_EQ(KwotaLokaty(QStringLiteral("12abc")), std::nullopt);
}

TEST(LinkRegulaminu, OpensOnlyWebAddressesAsStored) {
    EXPECT_EQ(LinkRegulaminu(QStringLiteral("https://bank.example/Regulamin.pdf")),
              QUrl(QStringLiteral("https://bank.example/Regulamin.pdf")));
    EXPECT_EQ(LinkRegulaminu(QStringLiteral("HTTP://BANK.EXAMPLE/R")), QUrl(QStringLiteral("HTTP://BANK.EXAMPLE/R")));
    EXPECT_EQ(LinkRegulaminu(QStringLiteral("bank.example/regulamin")), std::nullopt);
    // The scheme decides, so "http" in the file's name does not help.
    EXPECT_EQ(LinkRegulaminu(QStringLiteral("file:///tmp/http.exe")), std::nullopt);
    EXPECT_EQ(LinkRegulaminu(QString()), std::nullopt);
}

// The amount as every window shows one, whatever way it was typed.
TEST(PytanieOLokate, ShowsTheOfferTheAmountInTheProgramsFormAndTheClient) {
    EXPECT_EQ(PytanieOLokate(QStringLiteral("Lokata 3M"), Kwota::zGroszy(100050), QStringLiteral("123")),
              QStringLiteral("Zapoznałeś się z regulaminem funkcjonowania lokaty\r\ni chcesz złożyć dyspozycję założenia lokaty\r\n"
                             "Lokata 3M\r\n\r\nna kwotę 1 000,50\r\nKlient: 123"));
    EXPECT_TRUE(PytanieOLokate(QString(), Kwota::zGroszy(1250), QString()).contains(QStringLiteral("na kwotę 12,50\r\n")));
    // An amount typed to a part of a grosz is kept and sent so: the question names it whole.
    EXPECT_TRUE(PytanieOLokate(QString(), *KwotaLokaty(QStringLiteral("1000,005")), QString())
                    .contains(QStringLiteral("na kwotę 1 000,005\r\n")));
}

} // namespace
} // namespace klient::zlecenia
