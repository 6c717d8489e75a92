#pragma once
// Helpers of the lorq32 tests: a temporary folder, whole-file access, RSA numbers
// as OpenSSL sees them, and the bank's side of the formats written from their
// description (DES, MAC, key file body, package), independent of the library.
#include "Stale.h"
#include "lorq32.h"

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorq32test {

using Bajty = std::vector<std::uint8_t>;
using Liczba = std::array<std::int32_t, LORQ32_KOMORKI>;

struct UsunBn { void operator()(BIGNUM* b) const { BN_free(b); } };
using Bn = std::unique_ptr<BIGNUM, UsunBn>;

Bajty czytaj(const std::string& sciezka);
void zapisz(const std::string& sciezka, const Bajty& dane);
bool istnieje(const std::string& sciezka);
Bajty losowe(std::size_t n, unsigned ziarno);
Bajty zHex(const std::string& hex);

// A fresh folder per test, removed afterwards.
class KatalogTestu : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string sciezka(const std::string& nazwa) const { return katalog_ + "/" + nazwa; }
    // Names in the folder, sorted.
    std::vector<std::string> zawartosc(const std::string& podkatalog = "") const;
    std::string katalog_;
};

// RSA numbers as the format describes them (digit order and width from Stale.h).
Liczba liczba(const BIGNUM* b, int najmniej = 0);
Bn wartosc(const Liczba& l);
Liczba liczba(std::uint64_t v);
// A block of k 16-bit little-endian words, and back.
void doBloku(std::uint8_t* p, int k, const Liczba& l);
Liczba zBloku(const std::uint8_t* p, int k);

struct Klucz {
    Bn n, d;
    Liczba ln, ld;
};
// A 1024-bit RSA key pair from OpenSSL; the first two are made once per test program.
const Klucz& kluczBanku();
const Klucz& innyKlucz();
Klucz nowyKlucz(int bity);

// DES through OpenSSL's own EVP: ECB on whole blocks, CBC from the format's initial value.
Bajty des(const std::array<std::uint8_t, 8>& klucz, const Bajty& dane, bool cbc, bool szyfrowanie);
std::array<std::uint8_t, 8> kluczZNapisu(const std::string& napis);

// The 16 cells of the MAC number.
std::array<std::int32_t, 16> mak(const Bajty& dane);

// A key-file body of `slowa` words enciphered under the PIN as the format says.
Bajty szyfrujCialoKlucza(std::vector<std::uint16_t> slowa, const std::string& pin);

// The bank's side of the package.
struct Pakiet {
    std::uint32_t l = 0, r = 0;
    std::array<std::uint8_t, 8> kluczDes{};
    std::int32_t numerNadawcy = -1;
    bool podpisZgodny = false;
    Bajty dane;
};
// Reads a package as its receiver: own key pair, sender's modulus.
Pakiet odczytajPakiet(const Bajty& pakiet, const Klucz& odbiorca, const BIGNUM* nNadawcy);
// Makes a package as its sender: own key pair, receiver's modulus.
Bajty zrobPakiet(const Bajty& dane, const Klucz& nadawca, const BIGNUM* nOdbiorcy, std::uint16_t numer);

} // namespace lorq32test
