// The key file klucz.dat in its short and long form, and the public part n.dat.
#include "Wspolne.h"

#include <sys/stat.h>

#include <random>

using namespace lorq32test;

namespace {

// Makes a number in the library's layout: cell 0 holds the digit count and the next cells hold
// 16-bit digits. A given seed gives the same digits on every run. The top bit of the most
// significant digit is set, at whichever end kCyfryOdNajmlodszej puts it, so the number really has
// the stated length. Cells past the count stay 0, which the comparisons of whole blocks depend on.
Liczba syntetyczna(int cyfry, unsigned ziarno) {
    std::mt19937 g(ziarno);
    Liczba l{};
    l[0] = cyfry;
    for (int i = 1; i <= cyfry; ++i) l[i] = static_cast<std::int32_t>(g() & 0xFFFF);
    if (cyfry > 0) l[lorq32::kCyfryOdNajmlodszej ? cyfry : 1] |= 0x8000;
    return l;
}

// Joins byte pairs with the low byte first: E1 10 becomes 0x10E1, which is 4321. An odd last byte
// would be dropped.
std::vector<std::uint16_t> slowa(const Bajty& b) {
    std::vector<std::uint16_t> w(b.size() / 2);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
    return w;
}

class Lorq32Klucze : public KatalogTestu {
protected:
    std::string plik() const { return sciezka("klucz.dat"); }
    // The three seeds differ, so numbers stored in each other's place would be noticed. d is one
    // digit shorter than the others, which leaves the last cell of its 65-cell block at zero.
    Liczba n = syntetyczna(64, 1), d = syntetyczna(63, 2), nb = syntetyczna(64, 3);
};

} // namespace

TEST_F(Lorq32Klucze, ShortFormHasItsLayoutAndReadsBack) {
    ASSERT_EQ(rsa2plik(n.data(), d.data(), nb.data(), "PIN12345", 4321, plik().c_str()), 1);
    const Bajty bajty = czytaj(plik());
    // Three blocks of 65 words, 4 marker words and the key number make 200 words, or 400 bytes.
    // These are exactly 50 DES blocks; the last two bytes lie outside them and are zero in the
    // file.
    ASSERT_EQ(bajty.size(), 402u);
    EXPECT_EQ(bajty[400], 0);
    EXPECT_EQ(bajty[401], 0);

    // The layout, deciphered here with plain DES-ECB over the first 50 blocks.
    Bajty cialo = des(kluczZNapisu("PIN12345"), Bajty(bajty.begin(), bajty.begin() + 400), false, false);
    cialo.insert(cialo.end(), bajty.begin() + 400, bajty.end());
    const auto w = slowa(cialo);
    // In words, d starts at 0, the marker at 65, the key number is at 69, n starts at 70 and nb at
    // 135. All 65 cells are compared, so the count and the unused cells are checked too.
    for (int i = 0; i < 65; ++i) {
        EXPECT_EQ(w[i], d[i]) << i;
        EXPECT_EQ(w[70 + i], n[i]) << i;
        EXPECT_EQ(w[135 + i], nb[i]) << i;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w[65 + i], lorq32::kZnacznikPin[i]);
    EXPECT_EQ(w[69], 4321);

    Liczba n2{}, d2{}, nb2{};
    // On success the result is the key number itself, while failures are negative codes.
    EXPECT_EQ(plik2rsa(n2.data(), d2.data(), nb2.data(), "PIN12345", 0, plik().c_str()), 4321);
    EXPECT_EQ(n2, n);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(nb2, nb);
    // A PIN with one character changed and a PIN with one missing give the same code.
    EXPECT_EQ(plik2rsa(n2.data(), d2.data(), nb2.data(), "PIN12346", 0, plik().c_str()), -13);
    EXPECT_EQ(plik2rsa(n2.data(), d2.data(), nb2.data(), "PIN1234", 0, plik().c_str()), -13);
}

TEST_F(Lorq32Klucze, LongFormHoldsNumbersOfMoreThan64Digits) {
    const Liczba dluga = syntetyczna(65, 4);
    ASSERT_EQ(rsa2plik(dluga.data(), d.data(), nb.data(), "ABC", 7, plik().c_str()), 1);
    const Bajty bajty = czytaj(plik());
    // 65 digits and their count need 66 cells, one more than a short-form block has. The header
    // gives the block size, 66, and the body length, 264 words, so the file has 4 + 2 * 264 = 532
    // bytes.
    ASSERT_EQ(bajty.size(), 532u);
    EXPECT_EQ(slowa(Bajty(bajty.begin(), bajty.begin() + 4)), (std::vector<std::uint16_t>{66, 264}));
    // These zeros are read straight from the file, without deciphering.
    EXPECT_EQ(Bajty(bajty.end() - 8, bajty.end()), Bajty(8, 0));

    Liczba n2{}, d2{}, nb2{};
    EXPECT_EQ(plik2rsa(n2.data(), d2.data(), nb2.data(), "ABC", 0, plik().c_str()), 7);
    EXPECT_EQ(n2, dluga);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(nb2, nb);
}

TEST_F(Lorq32Klucze, KeyNumberKeepsItsLow16Bits) {
    ASSERT_EQ(rsa2plik(n.data(), d.data(), nb.data(), "P", 70000, plik().c_str()), 1);
    Liczba a{}, b{}, c{};
    // 70000 - 65536 = 4464.
    EXPECT_EQ(plik2rsa(a.data(), b.data(), c.data(), "P", 0, plik().c_str()), 4464);
}

TEST_F(Lorq32Klucze, DamagedFilesGiveTheirCodesWithoutOverrunningTheNumbers) {
    ASSERT_EQ(rsa2plik(n.data(), d.data(), nb.data(), "PIN", 1, plik().c_str()), 1);
    const Bajty dobry = czytaj(plik());
    // The file length is passed separately from the header so that the two can disagree.
    auto zNaglowkiem = [](std::uint16_t blok, std::uint16_t slow, std::size_t dlugosc) {
        Bajty b(dlugosc, 0x11);
        b[0] = static_cast<std::uint8_t>(blok);
        b[1] = static_cast<std::uint8_t>(blok >> 8);
        b[2] = static_cast<std::uint8_t>(slow);
        b[3] = static_cast<std::uint8_t>(slow >> 8);
        return b;
    };
    // Short-form bodies made here, with one number longer than its block allows.
    auto zaDluga = [&](int ktora) {
        // 201 words make the 402 bytes of the short form. The PIN marker is put in place so that
        // the reader gets past the PIN check to the digit counts. A count of 65 is one too many,
        // as a block has 65 cells and the first holds the count.
        std::vector<std::uint16_t> w(201, 0);
        for (int i = 0; i < 4; ++i) w[65 + i] = lorq32::kZnacznikPin[i];
        w[ktora] = 65;
        return szyfrujCialoKlucza(w, "PIN");
    };
    Bajty doPadniecia = dobry;
    doPadniecia.resize(451, 0);
    struct Przypadek { const char* opis; Bajty plik; int32_t kod; };
    // Code -12 stands for a wrong file shape, and -14, -15 and -16 tell which number is too long.
    // A header of 66 and 264 calls for 532 bytes, so a file of 500 is cut short; with 100 words
    // the body cannot hold 3 * 66 = 198.
    const Przypadek przypadki[] = {
        {"401 bytes", Bajty(dobry.begin(), dobry.end() - 1), -12},
        {"451 bytes read through a meaningless header", doPadniecia, -12},
        {"block size above 129", zNaglowkiem(200, 800, 4 + 1600), -12},
        {"body shorter than its numbers", zNaglowkiem(66, 100, 4 + 200), -12},
        {"body longer than 516 words", zNaglowkiem(129, 600, 4 + 1200), -12},
        {"long form cut short", zNaglowkiem(66, 264, 500), -12},
        {"d too long", zaDluga(0), -14},
        {"n too long", zaDluga(70), -15},
        {"nb too long", zaDluga(135), -16},
    };
    for (const auto& p : przypadki) {
        zapisz(plik(), p.plik);
        Liczba a{}, b{}, c{};
        EXPECT_EQ(plik2rsa(a.data(), b.data(), c.data(), "PIN", 0, plik().c_str()), p.kod) << p.opis;
    }
    Liczba a{}, b{}, c{};
    EXPECT_EQ(plik2rsa(a.data(), b.data(), c.data(), "PIN", 0, sciezka("brak.dat").c_str()), -11);
}

TEST_F(Lorq32Klucze, NewKeyFileReplacesTheOldOnlyWhenComplete) {
    zapisz(plik(), Bajty{'s', 't', 'a', 'r', 'y'});
    ::chmod(plik().c_str(), 0600);
    ASSERT_EQ(rsa2plik(n.data(), d.data(), nb.data(), "PIN", 1, plik().c_str()), 1);
    EXPECT_EQ(czytaj(plik()).size(), 402u);
    // The directory listing shows that no temporary file stays behind.
    EXPECT_EQ(zawartosc(), std::vector<std::string>{"klucz.dat"});
    struct stat st;
    ASSERT_EQ(::stat(plik().c_str(), &st), 0);
    // The replacement keeps the access rights of the old file, so the private key stays readable
    // by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(rsa2plik(n.data(), d.data(), nb.data(), "PIN", 1, sciezka("brak/klucz.dat").c_str()), -5);
    Liczba zly = n;
    // A count of 129 would need cells 1 to 129, but the last cell of a number is 128.
    zly[0] = 129;
    EXPECT_EQ(rsa2plik(zly.data(), d.data(), nb.data(), "PIN", 1, plik().c_str()), -15);
}

TEST_F(Lorq32Klucze, PublicPartGivesModulusAndKeyNumber) {
    Bajty czesc(160, 0);
    doBloku(czesc.data(), 65, n);
    const std::string numer = "  -17";
    // The modulus block takes 65 * 2 = 130 bytes and the key number follows as text. The zero
    // bytes after it end the text; leading spaces and a minus sign are accepted.
    std::copy(numer.begin(), numer.end(), czesc.begin() + 130);
    zapisz(sciezka("n.dat"), czesc);
    Liczba wynik{};
    EXPECT_EQ(dyskietka2(wynik.data(), sciezka("n.dat").c_str()), -17);
    EXPECT_EQ(wynik, n);

    // A digit count that no 129-cell number can hold is refused, not copied.
    czesc[0] = 0x2C;
    // With the low byte first the count is now 0x012C, or 300, above the 128 digits a number can
    // hold.
    czesc[1] = 0x01;
    zapisz(sciezka("n.dat"), czesc);
    EXPECT_EQ(dyskietka2(wynik.data(), sciezka("n.dat").c_str()), -12);

    testing::internal::CaptureStderr();
    // A missing file gives 0 here, not a negative code, and the reason goes to stderr together
    // with the file name.
    EXPECT_EQ(dyskietka2(wynik.data(), sciezka("brak.dat").c_str()), 0);
    const std::string komunikat = testing::internal::GetCapturedStderr();
    EXPECT_NE(komunikat.find("Nie można otworzyć pliku"), std::string::npos);
    EXPECT_NE(komunikat.find("brak.dat"), std::string::npos);
}
