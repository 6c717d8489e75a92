// DES contexts and password blocks against published vectors.
#include "Wspolne.h"

#include <cstring>
#include <string>

using namespace lorq32test;

namespace {

std::string napis(const Bajty& b) { return std::string(b.begin(), b.end()); }

Bajty szyfrujBlok(const std::string& klucz, Bajty blok, bool szyfrowanie) {
    const int32_t h = DES_START(klucz.c_str());
    EXPECT_GT(h, 0);
    EXPECT_EQ((szyfrowanie ? DES_ENCRYPT : DES_DECRYPT)(h, blok.data()), 0);
    EXPECT_EQ(DES_FINISH(h), 0);
    return blok;
}

} // namespace

TEST(Lorq32Des, EcbGivesThePublishedVectors) {
    struct Wektor { const char* klucz; const char* jawny; const char* szyfr; };
    const Wektor wektory[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},   // "Now is t"
        {"0123456789ABCDEF", "68652074696D6520", "6A271787AB8883F9"},   // "he time "
    };
    for (const auto& w : wektory) {
        const std::string klucz = napis(zHex(w.klucz));
        EXPECT_EQ(szyfrujBlok(klucz, zHex(w.jawny), true), zHex(w.szyfr)) << w.klucz;
        EXPECT_EQ(szyfrujBlok(klucz, zHex(w.szyfr), false), zHex(w.jawny)) << w.klucz;

        // A password block is the same single ECB block; the rest of the buffer is not touched.
        std::string bufor = napis(zHex(w.jawny)) + "reszta12";
        VB_SZYFRUJ(klucz.c_str(), bufor.data());
        EXPECT_EQ(bufor, napis(zHex(w.szyfr)) + "reszta12");
        VB_DESZYFRUJ(klucz.c_str(), bufor.data());
        EXPECT_EQ(bufor, napis(zHex(w.jawny)) + "reszta12");
    }
}

TEST(Lorq32Des, CbcGivesThePublishedVectorAndChainsWithinAContext) {
    // FIPS 81: key 0123456789ABCDEF, initial value 1234567890ABCDEF, "Now is the time for all ".
    const std::string klucz = napis(zHex("0123456789ABCDEF"));
    Bajty jawny = zHex("4E6F77206973207468652074696D6520666F7220616C6C20");
    const Bajty szyfr = zHex("E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6");
    // The context starts from the library's own initial value: fold the published one into block 1.
    const Bajty iv = zHex("1234567890ABCDEF");
    for (int i = 0; i < 8; ++i) jawny[i] ^= iv[i] ^ lorq32::kWektorCbc[i];

    Bajty b = jawny;
    const int32_t h = DES_START(klucz.c_str());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DES_CBCENC(h, b.data() + 8 * i), 0);
    EXPECT_EQ(b, szyfr);
    // DES_INIT starts the chaining again.
    ASSERT_EQ(DES_INIT(h, klucz.c_str()), 0);
    for (int i = 0; i < 3; ++i) DES_CBCDEC(h, b.data() + 8 * i);
    EXPECT_EQ(b, jawny);
    EXPECT_EQ(DES_INBITS(h), 56);
    EXPECT_EQ(DES_FINISH(h), 0);
    EXPECT_EQ(DES_FINISH(h), -1);
    EXPECT_EQ(DES_ENCRYPT(h, b.data()), -1);
}

TEST(Lorq32Des, PasswordBlocksRoundTripUnderAnyKeyString) {
    const std::string bloki[] = {"HASLO123", "        ", std::string(8, '\0'), "\xB1\xE6\xEA\xB3\xF1\xF3\x9C\xBF",
                                 std::string("a\0b\0c\0d\0", 8)};
    const char* klucze[] = {"KLUCZ123", "12", "", "0A1B2C3D4E5F"};
    for (const char* klucz : klucze) {
        for (const std::string& blok : bloki) {
            std::string bufor = blok + "ogon";
            VB_SZYFRUJ(klucz, bufor.data());
            const std::string zaszyfrowany = bufor;
            EXPECT_NE(zaszyfrowany.substr(0, 8), blok);
            EXPECT_EQ(zaszyfrowany.substr(8), "ogon");
            // No chaining between calls: the same block gives the same result again.
            std::string jeszcze = blok + "ogon";
            VB_SZYFRUJ(klucz, jeszcze.data());
            EXPECT_EQ(jeszcze, zaszyfrowany);
            VB_DESZYFRUJ(klucz, bufor.data());
            EXPECT_EQ(bufor, blok + "ogon") << klucz;
        }
    }
    // A PIN shorter than 8 characters is filled up, not read past its end.
    std::string a = "ABCDEFGH", b = "ABCDEFGH";
    VB_SZYFRUJ("12", a.data());
    VB_SZYFRUJ(std::string("12\0\0\0\0\0\0", 8).c_str(), b.data());
    EXPECT_EQ(a, b);
}

TEST(Lorq32Des, WeakKeysAreKnownWhateverTheirParity) {
    const char* slabe[] = {"0101010101010101", "FEFEFEFEFEFEFEFE", "E0E0E0E0F1F1F1F1", "1F1F1F1F0E0E0E0E",
                           "0000000000000000", "01FE01FE01FE01FE", "E001E001F101F101", "1FFE1FFE0EFE0EFE"};
    for (const char* k : slabe) EXPECT_EQ(DES_ISWEAK(zHex(k).data()), 1) << k;
    const char* mocne[] = {"133457799BBCDFF1", "0123456789ABCDEF", "0101010101010102"};
    for (const char* k : mocne) EXPECT_EQ(DES_ISWEAK(zHex(k).data()), 0) << k;
}
