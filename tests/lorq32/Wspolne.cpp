/*
 * Gives the tests their files, keys and a second implementation of the packet format built on
 * OpenSSL, against which the library's results can be compared. Numbers travel as Liczba arrays,
 * with the digit count in element 0 and 16-bit digits after it, and are turned into BIGNUMs for
 * the arithmetic and back. zrobPakiet enciphers the data, signs its MAC with the sender's key and
 * wraps the DES key for the recipient; odczytajPakiet undoes these steps and checks the signature.
 * Both rest on des, mak and the block helpers, so a change there alters both directions at once.
 */
#include "Wspolne.h"

#include <openssl/core_names.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace lorq32test {
namespace fs = std::filesystem;

// A missing file gives an empty vector, just like an empty file; istnieje tells the two apart.
Bajty czytaj(const std::string& sciezka) {
    std::ifstream we(sciezka, std::ios::binary);
    return Bajty(std::istreambuf_iterator<char>(we), {});
}

void zapisz(const std::string& sciezka, const Bajty& dane) {
    std::ofstream wy(sciezka, std::ios::binary | std::ios::trunc);
    wy.write(reinterpret_cast<const char*>(dane.data()), static_cast<std::streamsize>(dane.size()));
}

bool istnieje(const std::string& sciezka) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing. With ec a
    // missing path gives false instead of an exception.
    return fs::exists(fs::symlink_status(sciezka, ec));
}

Bajty losowe(std::size_t n, unsigned ziarno) {
    // The standard fixes the output of mt19937, so a seed gives the same bytes on every run.
    std::mt19937 g(ziarno);
    Bajty b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(g());
    return b;
}

Bajty zHex(const std::string& hex) {
    Bajty b;
    // Two digits make a byte: "0aff" gives 10 and 255. An odd last digit is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

void KatalogTestu::SetUp() {
    std::string wzor = (fs::temp_directory_path() / "lorq32-XXXXXX").string();
    // mkdtemp replaces the X's in place, so wzor holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(wzor.data()), nullptr);
    katalog_ = wzor;
}

void KatalogTestu::TearDown() {
    std::error_code ec;
    // Tests may leave folders without write permission, whose contents could not be removed, so
    // the owner's rights are restored first.
    for (auto& p : fs::recursive_directory_iterator(katalog_, ec))
        fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(katalog_, ec);
}

std::vector<std::string> KatalogTestu::zawartosc(const std::string& podkatalog) const {
    std::vector<std::string> nazwy;
    for (auto& p : fs::directory_iterator(podkatalog.empty() ? katalog_ : sciezka(podkatalog)))
        nazwy.push_back(p.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

Liczba liczba(const BIGNUM* b, int najmniej) {
    Liczba l{};
    // Bits are rounded up to whole digits: 17 bits need 2, 1024 need 64. najmniej forces a longer
    // number with leading zero digits; without it zero has the count 0.
    const int c = std::max((BN_num_bits(b) + 15) / 16, najmniej);
    std::vector<unsigned char> be(2 * c);
    BN_bn2binpad(b, be.data(), 2 * c);
    l[0] = c;
    for (int i = 0; i < c; ++i) {
        // Digit i counted from the least significant one.
        const int cyfra = be[2 * (c - 1 - i)] << 8 | be[2 * (c - 1 - i) + 1];
        // For 0x12345 the bytes are 00 01 23 45: digit 0 is 0x2345 and digit 1 is 0x0001. They go
        // to l[1] and l[2], or the other way round if the most significant digit comes first.
        l[lorq32::kCyfryOdNajmlodszej ? 1 + i : c - i] = cyfra;
    }
    return l;
}

Liczba liczba(std::uint64_t v) {
    Bn b(BN_new());
    BN_set_word(b.get(), v);
    return liczba(b.get());
}

Bn wartosc(const Liczba& l) {
    Bn b(BN_new());
    const int c = l[0];
    for (int i = 0; i < c; ++i) {
        const int cyfra = lorq32::kCyfryOdNajmlodszej ? l[c - i] : l[1 + i];   // most significant first
        // Each step makes room for one digit: from 1 and 0x2345 come 0x1, 0x10000 and then
        // 0x12345.
        BN_lshift(b.get(), b.get(), 16);
        BN_add_word(b.get(), static_cast<BN_ULONG>(cyfra & 0xFFFF));
    }
    return b;
}

// Writes k words, low byte first, beginning with the count itself, so p needs room for 2 * k
// bytes. Words past the last digit are the array's zeros.
void doBloku(std::uint8_t* p, int k, const Liczba& l) {
    for (int i = 0; i < k; ++i) {
        p[2 * i] = static_cast<std::uint8_t>(l[i]);
        p[2 * i + 1] = static_cast<std::uint8_t>(l[i] >> 8);
    }
}

Liczba zBloku(const std::uint8_t* p, int k) {
    Liczba l{};
    for (int i = 0; i < k; ++i) l[i] = p[2 * i] | p[2 * i + 1] << 8;
    return l;
}

namespace {

OSSL_LIB_CTX* kontekst() {
    // Created once and kept for the whole process. Single DES lives in the legacy provider, and
    // loading that one explicitly stops OpenSSL from adding the default provider by itself, so
    // both are named.
    static OSSL_LIB_CTX* ctx = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        OSSL_PROVIDER_load(c, "default");
        OSSL_PROVIDER_load(c, "legacy");
        return c;
    }();
    return ctx;
}

Bn parametr(EVP_PKEY* k, const char* nazwa) {
    BIGNUM* b = nullptr;
    // Given a null pointer, OpenSSL allocates the number; the returned Bn takes it over.
    EVP_PKEY_get_bn_param(k, nazwa, &b);
    return Bn(b);
}

Bn potega(const BIGNUM* a, const BIGNUM* e, const BIGNUM* m) {
    Bn r(BN_new());
    BN_CTX* ctx = BN_CTX_new();
    BN_mod_exp(r.get(), a, e, m, ctx);
    BN_CTX_free(ctx);
    return r;
}

Bn e65537() {
    Bn e(BN_new());
    BN_set_word(e.get(), 65537);
    return e;
}

// One word for the count plus the digits, but never fewer than 65 words: 64 digits or less give
// 65, 128 give 129.
int rozmiarBloku(int cyfry) { return cyfry <= 64 ? 65 : cyfry + 1; }

} // namespace

Klucz nowyKlucz(int bity) {
    // The key size is read as a size_t from variable arguments, so the cast is needed.
    EVP_PKEY* k = EVP_PKEY_Q_keygen(kontekst(), nullptr, "RSA", static_cast<size_t>(bity));
    Klucz w;
    w.n = parametr(k, OSSL_PKEY_PARAM_RSA_N);
    w.d = parametr(k, OSSL_PKEY_PARAM_RSA_D);
    EVP_PKEY_free(k);
    w.ln = liczba(w.n.get());
    w.ld = liczba(w.d.get());
    return w;
}

const Klucz& kluczBanku() {
    // Generated at the first call and shared by every later one, since making an RSA key is slow.
    static const Klucz k = nowyKlucz(1024);
    return k;
}

const Klucz& innyKlucz() {
    static const Klucz k = nowyKlucz(1024);
    return k;
}

Bajty des(const std::array<std::uint8_t, 8>& klucz, const Bajty& dane, bool cbc, bool szyfrowanie) {
    EVP_CIPHER* szyfr = EVP_CIPHER_fetch(kontekst(), cbc ? "DES-CBC" : "DES-ECB", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex2(ctx, szyfr, klucz.data(), cbc ? lorq32::kWektorCbc.data() : nullptr, szyfrowanie, nullptr);
    // Without padding the output is as long as the input and no final call is needed, but dane
    // must be a multiple of 8 bytes.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bajty wynik(dane.size());
    int n = 0;
    if (!dane.empty()) EVP_CipherUpdate(ctx, wynik.data(), &n, dane.data(), static_cast<int>(dane.size()));
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(szyfr);
    return wynik;
}

std::array<std::uint8_t, 8> kluczZNapisu(const std::string& napis) {
    std::array<std::uint8_t, 8> k;
    // A shorter text is filled up to 8 bytes with the fixed filler; characters past the eighth are
    // ignored.
    k.fill(lorq32::kDopelnienieKlucza);
    for (std::size_t i = 0; i < 8 && i < napis.size(); ++i) k[i] = static_cast<std::uint8_t>(napis[i]);
    return k;
}

std::array<std::int32_t, 16> mak(const Bajty& dane) {
    auto v = lorq32::kWektorMac;
    const std::size_t slowa = dane.size() / 2;
    for (std::size_t b = 0; b * 16 < slowa; ++b) {
        std::uint8_t w[16];
        for (int j = 0; j < 16; ++j) {
            // Each group covers 16 words and takes only their low bytes. 40 bytes are 20 words, so
            // the second group reads offsets 32, 34, 36 and 38 and fills the other twelve places
            // with zeros.
            const std::size_t i = 2 * (16 * b + j);
            w[j] = i < dane.size() ? dane[i] : 0;
        }
        std::uint8_t nowe[16];
        for (int j = 0; j < 15; ++j) nowe[j] = v[j + 1] ^ w[j];
        // Uses the new element 0, not the old one, so the last element becomes v[1] ^ w[0] ^
        // w[15].
        nowe[15] = nowe[0] ^ w[15];
        std::copy(nowe, nowe + 16, v.begin());
    }
    std::array<std::int32_t, 16> m{};
    // The count takes the place of v[0], which is left out of the result.
    m[0] = 16;
    for (int j = 1; j < 16; ++j) m[j] = v[j];
    return m;
}

Bajty szyfrujCialoKlucza(std::vector<std::uint16_t> slowa, const std::string& pin) {
    Bajty cialo(2 * slowa.size());
    for (std::size_t i = 0; i < slowa.size(); ++i) {
        cialo[2 * i] = static_cast<std::uint8_t>(slowa[i]);
        cialo[2 * i + 1] = static_cast<std::uint8_t>(slowa[i] >> 8);
    }
    // Rounds size - 9 up to whole blocks: for 65 words, 130 bytes, that is 128, and the last two
    // bytes stay clear. The result is always below the full size.
    const std::size_t szyfrowane = (cialo.size() - 9 + 7) / 8 * 8;
    Bajty czesc(cialo.begin(), cialo.begin() + static_cast<long>(szyfrowane));
    czesc = des(kluczZNapisu(pin), czesc, false, true);
    std::copy(czesc.begin(), czesc.end(), cialo.begin());
    return cialo;
}

namespace {
Liczba liczbaMak(const Bajty& dane) {
    Liczba l{};
    const auto m = mak(dane);
    // mak fills elements 0 to 15, so the sixteenth digit, element 16, stays zero.
    std::copy(m.begin(), m.end(), l.begin());
    return l;
}
} // namespace

Pakiet odczytajPakiet(const Bajty& p, const Klucz& odbiorca, const BIGNUM* nNadawcy) {
    Pakiet w;
    if (p.size() < 10) return w;
    w.l = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
    w.r = p[4] | p[5] << 8 | p[6] << 16 | std::uint32_t(p[7]) << 24;
    // The signature block opens with its digit count, and from that follows the size k of both
    // blocks.
    const int k = rozmiarBloku(p[8 + w.r] | p[9 + w.r] << 8);
    // Header, ciphertext and two blocks of 2 * k bytes: 100 bytes of data with 1024-bit keys give
    // 8 + 104 + 4 * 65 = 372.
    if (p.size() != 8 + w.r + 4 * std::size_t(k)) return w;

    const Liczba blokKlucza = zBloku(p.data() + 8 + w.r + 2 * k, k);
    // At least 16 digits are asked for, so leading zero digits are not lost and the key bytes and
    // the number keep their positions.
    const Liczba wiadomosc = liczba(potega(wartosc(blokKlucza).get(), odbiorca.d.get(), odbiorca.n.get()).get(), 16);
    for (int i = 0; i < 8; ++i) w.kluczDes[i] = static_cast<std::uint8_t>(wiadomosc[1 + i]);
    w.numerNadawcy = wiadomosc[9];

    Bajty szyfr(p.begin() + 8, p.begin() + 8 + w.r);
    w.dane = des(w.kluczDes, szyfr, true, false);
    // Cuts off the zeros that filled the last block.
    w.dane.resize(w.l);

    const Liczba podpis = zBloku(p.data() + 8 + w.r, k);
    Bn sprawdzenie = potega(wartosc(podpis).get(), e65537().get(), nNadawcy);
    // Compared as numbers, so a digit count that differs only by leading zeros does not matter.
    w.podpisZgodny = BN_cmp(sprawdzenie.get(), wartosc(liczbaMak(w.dane)).get()) == 0;
    return w;
}

Bajty zrobPakiet(const Bajty& dane, const Klucz& nadawca, const BIGNUM* nOdbiorcy, std::uint16_t numer) {
    // r is l rounded up to whole DES blocks: 100 gives 104, 0 stays 0.
    const std::uint32_t l = static_cast<std::uint32_t>(dane.size()), r = (l + 7) / 8 * 8;
    // Both blocks have the same size, set by the longer of the two moduli.
    const int k = rozmiarBloku(std::max(nadawca.ln[0], liczba(nOdbiorcy)[0]));
    std::array<std::uint8_t, 8> klucz;
    do {
        // Drawn again while any byte is 255 or DES_ISWEAK rejects the key.
        RAND_bytes(klucz.data(), 8);
    } while (std::find(klucz.begin(), klucz.end(), 255) != klucz.end() || DES_ISWEAK(klucz.data()));

    Bajty p(8 + r + 4 * std::size_t(k), 0);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(l >> (8 * i));
        p[4 + i] = static_cast<std::uint8_t>(r >> (8 * i));
    }
    Bajty jawne = dane;
    jawne.resize(r, 0);
    const Bajty szyfr = des(klucz, jawne, true, true);
    std::copy(szyfr.begin(), szyfr.end(), p.begin() + 8);

    // The MAC is taken over the plain data before the zero fill, matching the reader, which cuts
    // the fill off before checking.
    Bn podpis = potega(wartosc(liczbaMak(dane)).get(), nadawca.d.get(), nadawca.n.get());
    doBloku(p.data() + 8 + r, k, liczba(podpis.get()));

    Liczba wiadomosc{};
    wiadomosc[0] = 16;
    // One key byte per digit, then the sender's number in digit 9; digits 10 to 16 stay zero.
    for (int i = 0; i < 8; ++i) wiadomosc[1 + i] = klucz[i];
    wiadomosc[9] = numer;
    Bn blokKlucza = potega(wartosc(wiadomosc).get(), e65537().get(), nOdbiorcy);
    doBloku(p.data() + 8 + r + 2 * k, k, liczba(blokKlucza.get()));
    return p;
}

} // namespace lorq32test
