// Client key generation and the enciphered package, checked against the bank's
// side written here from the format (Wspolne.cpp).
#include "Wspolne.h"

#include <cstring>
#include <filesystem>

using namespace lorq32test;

namespace {

constexpr const char* kPin = "0A1B2C3D";
constexpr std::int32_t kNumerKlienta = 1234;

// A client key made once per test program: a starting key file that holds the
// bank's modulus, then a new client key pair generated over it.
struct KluczKlienta {
    // Stays 0 when the temporary directory cannot be made, which SetUp then reports, since it
    // expects 1.
    int32_t wynik = 0;
    Bajty klucz, czesc;
};

// The static local runs the slow generation once, on first use, and later calls get the same key.
// Both files are kept as bytes and the directory is removed, so each test writes out its own copy
// and cannot spoil the key for the others.
const KluczKlienta& kluczKlienta() {
    static const KluczKlienta k = [] {
        KluczKlienta w;
        std::string katalog = (std::filesystem::temp_directory_path() / "lorq32-klucz-XXXXXX").string();
        if (!::mkdtemp(katalog.data())) return w;
        const std::string plik = katalog + "/klucz.dat", czesc = katalog + "/n.dat";
        // The number 1 only fills the places of n and d in the starting file. Generation replaces
        // both and carries over just the bank's modulus.
        const Liczba jeden = liczba(std::uint64_t(1));
        rsa2plik(jeden.data(), jeden.data(), kluczBanku().ln.data(), "STARY", 1, plik.c_str());
        // The first PIN opens the starting file and the second one protects the new file.
        w.wynik = rsaklienta2("STARY", kPin, kNumerKlienta, plik.c_str(), 1024, czesc.c_str());
        w.klucz = czytaj(plik);
        w.czesc = czytaj(czesc);
        std::filesystem::remove_all(katalog);
        return w;
    }();
    return k;
}

class Lorq32Pakiet : public KatalogTestu {
protected:
    void SetUp() override {
        KatalogTestu::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // client key.
        ASSERT_EQ(kluczKlienta().wynik, 1);
        zapisz(plikKlucza(), kluczKlienta().klucz);
        // The modulus is taken from the public part, so tests can compare it with what plik2rsa
        // reads from the private key file.
        nKlienta = zBloku(kluczKlienta().czesc.data(), 65);
    }
    std::string plikKlucza() const { return sciezka("klucz.dat"); }
    std::string pakiet() const { return sciezka("$bank.lrq"); }
    Liczba nKlienta{};
};

} // namespace

TEST_F(Lorq32Pakiet, GeneratedClientKeyWritesBothFiles) {
    const auto& k = kluczKlienta();
    EXPECT_EQ(k.klucz.size(), 402u);
    ASSERT_EQ(k.czesc.size(), 160u);
    // The string ends at the first zero byte, so this also proves that byte 134 is zero. The next
    // line covers the remaining 25, from 135 to 159.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(k.czesc.data()) + 130), "1234");
    EXPECT_EQ(Bajty(k.czesc.begin() + 135, k.czesc.end()), Bajty(25, 0));

    Liczba n{}, d{}, nb{};
    ASSERT_EQ(plik2rsa(n.data(), d.data(), nb.data(), kPin, 0, plikKlucza().c_str()), kNumerKlienta);
    EXPECT_EQ(n, nKlienta);
    EXPECT_EQ(nb, kluczBanku().ln);

    // A working pair: m^(e·d) = m (mod n), with n of 1024 bits.
    Bn bn = wartosc(n), bd = wartosc(d), m(BN_new()), e(BN_new()), x(BN_new()), y(BN_new());
    // The top bit of the modulus must be set, or the key would be shorter than the 1024 bits asked
    // for.
    EXPECT_EQ(BN_num_bits(bn.get()), 1024);
    BN_set_word(m.get(), 123456789);
    BN_set_word(e.get(), 65537);
    BN_CTX* ctx = BN_CTX_new();
    BN_mod_exp(x.get(), m.get(), e.get(), bn.get(), ctx);
    BN_mod_exp(y.get(), x.get(), bd.get(), bn.get(), ctx);
    BN_CTX_free(ctx);
    // m is far smaller than n, so the two exponentiations must give back m itself and not just a
    // remainder of it.
    EXPECT_EQ(BN_cmp(y.get(), m.get()), 0);

    // The PIN of the starting file no longer opens the key.
    EXPECT_EQ(plik2rsa(n.data(), d.data(), nb.data(), "STARY", 0, plikKlucza().c_str()), -13);
}

TEST_F(Lorq32Pakiet, KeyGenerationKeepsTheOldFilesUntilTheNewOnesAreWritten) {
    zapisz(sciezka("n.dat"), {'s', 't', 'a', 'r', 'a'});
    const Bajty przed = czytaj(plikKlucza());
    // The wrong old PIN is found before either file is touched.
    EXPECT_EQ(rsaklienta2("ZLY", "NOWY0000", 5, plikKlucza().c_str(), 1024, sciezka("n.dat").c_str()), -13);
    EXPECT_EQ(czytaj(plikKlucza()), przed);
    EXPECT_EQ(czytaj(sciezka("n.dat")), (Bajty{'s', 't', 'a', 'r', 'a'}));

    // The public part cannot be written: the only private key stays.
    EXPECT_EQ(rsaklienta2(kPin, "NOWY0000", 5, plikKlucza().c_str(), 1024, sciezka("brak/n.dat").c_str()), -6);
    EXPECT_EQ(czytaj(plikKlucza()), przed);
    EXPECT_EQ(rsaklienta2(kPin, "NOWY0000", 5, sciezka("brak.dat").c_str(), 1024, sciezka("n.dat").c_str()), -11);

    // The key number is the caller's; the bank's modulus stays; nothing is left beside the files.
    ASSERT_EQ(rsaklienta2(kPin, "NOWY0000", 5, plikKlucza().c_str(), 1024, sciezka("n.dat").c_str()), 1);
    Liczba n{}, d{}, nb{};
    EXPECT_EQ(plik2rsa(n.data(), d.data(), nb.data(), "NOWY0000", 0, plikKlucza().c_str()), 5);
    EXPECT_EQ(nb, kluczBanku().ln);
    EXPECT_NE(n, nKlienta);
    // The modulus in the public part is the one in the private key file, so the two files form a
    // pair.
    EXPECT_EQ(zBloku(czytaj(sciezka("n.dat")).data(), 65), n);
    EXPECT_EQ(plik2rsa(n.data(), d.data(), nb.data(), kPin, 0, plikKlucza().c_str()), -13);
    EXPECT_EQ(zawartosc(), (std::vector<std::string>{"klucz.dat", "n.dat"}));
}

TEST_F(Lorq32Pakiet, ClientPackageOpensAtTheBank) {
    // The sizes lie on both sides of the 8-byte block edge, and the largest is just above 64 KiB.
    // Size 0 gives a package with no data blocks at all.
    for (const std::size_t rozmiar : {0u, 1u, 7u, 8u, 9u, 33u, 1001u, 65539u}) {
        const Bajty dane = losowe(rozmiar, static_cast<unsigned>(rozmiar));
        const std::string plik = sciezka("$klient.lrq");
        zapisz(plik, dane);
        ASSERT_EQ(VBSzyfruj(plik.c_str(), plikKlucza().c_str(), kPin), 1) << rozmiar;

        const Bajty p = czytaj(plik);
        // The data is padded to whole DES blocks. For 9 bytes r is 16 and the package has 8 + 16 +
        // 260 = 284 bytes: header, data, then the signature and the key block of 130 bytes each.
        const std::size_t r = (rozmiar + 7) / 8 * 8;
        ASSERT_EQ(p.size(), 8 + r + 260) << rozmiar;
        // The bank's key pair opens the package, and the client's modulus checks the signature.
        const Pakiet odczyt = odczytajPakiet(p, kluczBanku(), wartosc(nKlienta).get());
        EXPECT_EQ(odczyt.l, rozmiar);
        EXPECT_EQ(odczyt.r, r);
        EXPECT_EQ(odczyt.numerNadawcy, kNumerKlienta);
        EXPECT_TRUE(odczyt.podpisZgodny) << rozmiar;
        EXPECT_EQ(odczyt.dane, dane) << rozmiar;
        // The DES key must have no byte of 255 and must not be weak. Each size makes a new
        // package, so the rule is tried on several keys.
        EXPECT_EQ(std::count(odczyt.kluczDes.begin(), odczyt.kluczDes.end(), 255), 0);
        EXPECT_EQ(DES_ISWEAK(odczyt.kluczDes.data()), 0);
    }
    EXPECT_EQ(zawartosc(), (std::vector<std::string>{"$klient.lrq", "klucz.dat"}));
}

TEST_F(Lorq32Pakiet, BankPackageOpensAtTheClient) {
    for (const std::size_t rozmiar : {0u, 1u, 13u, 4099u}) {
        const Bajty dane = losowe(rozmiar, 7);
        // The roles are reversed: the bank's key signs, the client's modulus closes the package,
        // and 77 is the sender's number.
        const Bajty p = zrobPakiet(dane, kluczBanku(), wartosc(nKlienta).get(), 77);
        zapisz(pakiet(), p);

        Liczba n{}, d{}, nb{};
        ASSERT_EQ(plik2rsa(n.data(), d.data(), nb.data(), kPin, 0, plikKlucza().c_str()), kNumerKlienta);
        // Asking for the sender needs the client's n and d but leaves the package as it was, so it
        // can still be opened afterwards.
        EXPECT_EQ(deszyf_kto(pakiet().c_str(), n.data(), d.data()), 77);
        EXPECT_EQ(czytaj(pakiet()), p);

        // Success is 0 here, whereas VBSzyfruj returns 1.
        ASSERT_EQ(VBDeSzyfruj(pakiet().c_str(), plikKlucza().c_str(), kPin), 0) << rozmiar;
        EXPECT_EQ(czytaj(pakiet()), dane) << rozmiar;
    }
    EXPECT_EQ(zawartosc(), (std::vector<std::string>{"$bank.lrq", "klucz.dat"}));
}

TEST_F(Lorq32Pakiet, DamagedOrForgedPackagesAreRefused) {
    const Bajty dane = losowe(100, 3);
    const Bajty dobry = zrobPakiet(dane, kluczBanku(), wartosc(nKlienta).get(), 77);
    // 100 bytes of data are padded to 104, and k is the size of a number block in words. The
    // signature thus starts at byte 8 + 104 = 112 and the key block at 112 + 130 = 242.
    const std::size_t r = 104, k = 65;
    auto zmieniony = [&](auto zmiana) {
        Bajty p = dobry;
        zmiana(p);
        return p;
    };
    // Writes the lowest bytes of v, low byte first: 105 over 4 bytes becomes 69 00 00 00.
    auto slowo = [](Bajty& p, std::size_t od, std::uint32_t v, int bajty) {
        for (int i = 0; i < bajty; ++i) p[od + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    struct Przypadek { const char* opis; Bajty pakiet; int32_t kod; bool usuniety; };
    // A package whose signature does not match, code -4, is deleted; one with a wrong structure is
    // left unchanged. The huge R is a multiple of 8, so it is its size that is refused, and adding
    // the other parts to it would overflow a signed 32-bit number. A key block of 65 words has
    // room for 64 digits beside the count, so a count of 65 is too large.
    const Przypadek przypadki[] = {
        {"enciphered byte changed", zmieniony([&](Bajty& p) { p[8 + 50] ^= 1; }), -4, true},
        {"signature changed", zmieniony([&](Bajty& p) { p[8 + r + 10] ^= 1; }), -4, true},
        {"signed with another key", zrobPakiet(dane, innyKlucz(), wartosc(nKlienta).get(), 77), -4, true},
        {"cut short", Bajty(dobry.begin(), dobry.end() - 10), -3, false},
        {"shorter than its header", Bajty(dobry.begin(), dobry.begin() + 5), -3, false},
        {"R beyond the file", zmieniony([&](Bajty& p) { slowo(p, 4, 0x7FFFFFF8, 4); }), -3, false},
        {"L beyond R", zmieniony([&](Bajty& p) { slowo(p, 0, 105, 4); }), -3, false},
        {"signature count above 128", zmieniony([&](Bajty& p) { slowo(p, 8 + r, 200, 2); }), -8, false},
        {"key block count equal to its block", zmieniony([&](Bajty& p) { slowo(p, 8 + r + 2 * k, 65, 2); }), -7,
         false},
    };
    for (const auto& p : przypadki) {
        // The package is written anew for each case, because the case before it may have deleted
        // it.
        zapisz(pakiet(), p.pakiet);
        EXPECT_EQ(VBDeSzyfruj(pakiet().c_str(), plikKlucza().c_str(), kPin), p.kod) << p.opis;
        if (p.usuniety) EXPECT_FALSE(istnieje(pakiet())) << p.opis;
        else EXPECT_EQ(czytaj(pakiet()), p.pakiet) << p.opis;
    }
    zapisz(pakiet(), dobry);
    EXPECT_EQ(VBDeSzyfruj(pakiet().c_str(), plikKlucza().c_str(), "ZLYPIN00"), -13);
    // A wrong PIN is not taken for a forged package, so the file stays and can be opened with the
    // right one.
    EXPECT_EQ(czytaj(pakiet()), dobry);
    EXPECT_EQ(VBDeSzyfruj(sciezka("brak.lrq").c_str(), plikKlucza().c_str(), kPin), -2);
}

TEST_F(Lorq32Pakiet, FailedEncipherLeavesTheDataAsItWas) {
    const std::string plik = sciezka("$klient.lrq");
    const Bajty dane = losowe(50, 9);
    zapisz(plik, dane);
    // The data file is replaced by its package under the same name, so a failure must not cost the
    // user the only copy.
    EXPECT_EQ(VBSzyfruj(plik.c_str(), plikKlucza().c_str(), "ZLYPIN00"), -13);
    EXPECT_EQ(VBSzyfruj(plik.c_str(), sciezka("brak.dat").c_str(), kPin), -11);
    EXPECT_EQ(czytaj(plik), dane);
    EXPECT_EQ(VBSzyfruj(sciezka("brak.lrq").c_str(), plikKlucza().c_str(), kPin), -2);

    // A package that would not fit the work area is refused before anything changes.
    const Bajty duze(lorq32::kRozmiarObszaru - 400, 0x5A);
    zapisz(plik, duze);
    // The code is the same as for a missing file, so it does not tell the two apart.
    EXPECT_EQ(VBSzyfruj(plik.c_str(), plikKlucza().c_str(), kPin), -2);
    // Comparing sizes is enough, as a package is at least 268 bytes longer than its data.
    EXPECT_EQ(czytaj(plik).size(), duze.size());
}
