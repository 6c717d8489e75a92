// The counterparty record: the display mask and the split of a stored account into the
// editor's boxes, the cleaning of a chosen row, and the numbers of new rows.
#include "BazaKontrahentow.h"
#include "counterparties/Kontrahent.h"

namespace klient::test {
namespace {

using namespace kontrahenci;

// The account helpers are checked first, without a database; the RekordTest cases then work on the
// Kontrahenci table through an open recordset. There the change is made in the recordset and read
// back by a separate query, which shows that it was stored. The mask has 32 places, 26 digits and
// six blanks, and a shorter account leaves its front places blank.
TEST(MaskaRachunkuTest, FilledFromTheRight) {
    EXPECT_EQ(MaskaRachunku("12345678901234567890123456"), "12 3456 7890 1234 5678 9012 3456");
    EXPECT_EQ(MaskaRachunku("123456"), QString(25, QLatin1Char(' ')) + "12 3456");
    EXPECT_EQ(MaskaRachunku(""), "                                ");
    // Characters beyond the 26 places are put in front without a blank, not cut.
    EXPECT_EQ(MaskaRachunku("AB12345678901234567890123456"), "AB12 3456 7890 1234 5678 9012 3456");
}

TEST(PodzielRachunekTest, CheckDigitsSortCodeAndRest) {
    struct {
        const char* rachunek;
        const char* numerBanku;
        const char* lk;
        const char* reszta;
    } przypadki[] = {
        {"12345678901234567890123456", "99999999", "12", "1234567890123456"},   // an NRB, whatever the sort code
        {"10201026-123456789", "10201026", "", "123456789"},                     // old form: rest from character 10
        {"11102000001234567890", "10200000", "11", "1234567890"},                // 20 digits, sort code 102...
        {"11102000001234567890", "11600000", "", "01234567890"},                 // 20 digits, another bank
        {"10201026-12345678-90123456", "10201026", "", "12345678-90123456"},     // 26 with dashes, begins with the code
        {"", "", "", ""},
    };
    // Where check digits are found, the rest begins at character 11; otherwise at character 10,
    // past the sort code and one character after it. So the same 20 digits give 1234567890 with
    // sort code 10200000 and 01234567890 with 11600000.
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.rachunek);
        const PodzialRachunku p = PodzielRachunek(c.rachunek, c.numerBanku);
        EXPECT_EQ(p.lk, c.lk);
        EXPECT_EQ(p.reszta, c.reszta);
    }
}

using RekordTest = KontrahenciTest;

TEST_F(RekordTest, ChosenRowIsCleanedAndSavedOnlyWhenItChanged) {
    kontrahent({{"Nazwa_1", "ALFA, SPÓŁKA"}, {"Tytul_1", "za \"fakturę\", 1"}, {"NIP", "0"}, {"Rachunek", ""}});
    kontrahent({{"Nazwa_1", "BETA"}, {"NIP", "0"}, {"Rachunek", ""}});
    db::Recordset& rs = lista();
    EXPECT_TRUE(OczyscWybrany(rs, true));
    // A comma or a quote becomes one blank and blanks are not joined: the closing quote, the comma
    // and the blank after it leave three before the 1.
    EXPECT_EQ(tekst("SELECT Nazwa_1 || '|' || Tytul_1 FROM Kontrahenci WHERE Nazwa_1 LIKE 'ALFA%'"),
              QStringLiteral("ALFA  SPÓŁKA|za  fakturę   1"));
    rs.MoveNext();
    EXPECT_FALSE(OczyscWybrany(rs, true));
    EXPECT_FALSE(rs.maZmiany());
}

TEST_F(RekordTest, ForeignChoiceCleansQuotesOnly) {
    kontrahent({{"Nazwa_1", "GMBH \"X\", KÖLN"}, {"NIP", "0"}, {"Rachunek", "DE1"}}, Zagraniczny);
    db::Recordset& rs = lista("2");
    EXPECT_TRUE(OczyscWybrany(rs, false));
    EXPECT_EQ(tekst("SELECT Nazwa_1 FROM Kontrahenci"), QStringLiteral("GMBH  X , KÖLN"));
}

TEST_F(RekordTest, NumbersComeFromOneCounterAcrossKindsAndACancelledAdditionLeavesAGap) {
    db::Recordset& rs = lista();
    rs.AddNew();
    UstawNowyKrajowy(rs, baza());
    // The cancelled row has already taken number 1, and the counter does not go back: the next
    // domestic row gets 2 and the foreign one 3.
    rs.CancelBatch(db::adAffectCurrent);
    rs.AddNew();
    UstawNowyKrajowy(rs, baza());
    rs.UpdateBatch(db::adAffectCurrent);
    db::Recordset& zagr = lista("2");
    zagr.AddNew();
    UstawNowyZagraniczny(zagr, baza());
    zagr.setValue("Nazwa_1", "X");
    zagr.UpdateBatch(db::adAffectCurrent);
    EXPECT_EQ(wiersze(0, "Numer_kontrahenta, Nazwa_1, Kraj, Uzytkownik, zrodlo"),
              QStringList{"2|?|POLSKA|Jan Kowalski|dane z faktury"});
    EXPECT_EQ(wiersze(2, "Numer_kontrahenta, Kraj, Bank_otrzymujacy"), QStringList{"3|NIEMCY|11111111"});
}

} // namespace
} // namespace klient::test
