/*
 * Runs single DES in place on 8-byte blocks, using OpenSSL cipher contexts that are built on first
 * use. A Kontekst keeps one key and a separate OpenSSL context for each mode and direction. The
 * des_ functions find a Kontekst by its handle in a fixed table guarded by one mutex, and the
 * exported C functions forward to them. A handle comes from des_start and holds its slot until
 * des_finish. blokHasla takes that route for a single block, while des_rekord uses a local
 * Kontekst and leaves the table alone.
 */
#include "Des.h"

#include "OpenSsl.h"
#include "Stale.h"
#include "lorq32.h"

#include <openssl/crypto.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

namespace lorq32::des {
namespace {

// The values index ctx_, so they must stay 0 to 3 and match its four slots.
enum Rodzaj { EcbSzyfr, EcbDeszyfr, CbcSzyfr, CbcDeszyfr };

// The weak and semi-weak keys with their parity bits cleared.
constexpr std::uint8_t kSlabe[16][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0x1E, 0x1E, 0x1E, 0x1E, 0x0E, 0x0E, 0x0E, 0x0E}, {0xE0, 0xE0, 0xE0, 0xE0, 0xF0, 0xF0, 0xF0, 0xF0},
    {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE}, {0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00},
    {0x1E, 0xE0, 0x1E, 0xE0, 0x0E, 0xF0, 0x0E, 0xF0}, {0xE0, 0x1E, 0xE0, 0x1E, 0xF0, 0x0E, 0xF0, 0x0E},
    {0x00, 0xE0, 0x00, 0xE0, 0x00, 0xF0, 0x00, 0xF0}, {0xE0, 0x00, 0xE0, 0x00, 0xF0, 0x00, 0xF0, 0x00},
    {0x1E, 0xFE, 0x1E, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1E, 0xFE, 0x1E, 0xFE, 0x0E, 0xFE, 0x0E},
    {0x00, 0x1E, 0x00, 0x1E, 0x00, 0x0E, 0x00, 0x0E}, {0x1E, 0x00, 0x1E, 0x00, 0x0E, 0x00, 0x0E, 0x00},
    {0xE0, 0xFE, 0xE0, 0xFE, 0xF0, 0xFE, 0xF0, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF0, 0xFE, 0xF0},
};

// Contexts handed out by des_start, named by their index + 1.
constexpr int kMaksKontekstow = 256;
std::mutex blokadaTablicy;
// A null entry is a free slot; des_start fills it and des_finish empties it.
std::unique_ptr<Kontekst> tablica[kMaksKontekstow];

// Callers hold blokadaTablicy while they use the context.
Kontekst* znajdz(std::int32_t h) {
    // Handles 1 to 256 map to slots 0 to 255. The -1 of a failed des_start is rejected here, so it
    // can be passed on to the other functions.
    if (h < 1 || h > kMaksKontekstow) return nullptr;
    return tablica[h - 1].get();
}

std::int32_t blok(std::int32_t h, unsigned char* b, bool cbc, bool szyfrowanie) {
    // The lock covers the cipher call as well as the lookup; otherwise des_finish on another
    // thread could free the context in mid-block.
    std::lock_guard<std::mutex> l(blokadaTablicy);
    Kontekst* k = znajdz(h);
    if (!k || !b) return -1;
    const bool ok = cbc ? k->cbc(b, 8, szyfrowanie) : k->ecb(b, 8, szyfrowanie);
    return ok ? 0 : -1;
}

} // namespace

Klucz kluczZNapisu(const char* napis) {
    Klucz k;
    // Positions the string doesn't reach keep the filler: "AB" sets k[0] and k[1] only, and a null
    // or empty string gives a key made of filler alone. Characters past kDlugoscKluczaDes are
    // ignored.
    k.fill(kDopelnienieKlucza);
    if (napis) {
        for (std::size_t i = 0; i < kDlugoscKluczaDes && napis[i]; ++i) k[i] = static_cast<std::uint8_t>(napis[i]);
    }
    return k;
}

bool slaby(const std::uint8_t* klucz) {
    for (const auto& s : kSlabe) {
        bool rowny = true;
        // The lowest bit of each key byte is parity, which DES ignores. The mask turns eight bytes
        // of 0x01 into zeros, so that key matches the first row.
        for (int i = 0; i < 8 && rowny; ++i) rowny = (klucz[i] & 0xFE) == s[i];
        if (rowny) return true;
    }
    return false;
}

Kontekst::Kontekst(const Klucz& klucz) { init(klucz); }

Kontekst::~Kontekst() {
    for (auto*& c : ctx_) EVP_CIPHER_CTX_free(c);
    OPENSSL_cleanse(klucz_.data(), klucz_.size());
}

void Kontekst::init(const Klucz& klucz) {
    klucz_ = klucz;
    // Dropping the OpenSSL contexts makes przygotuj build new ones under the new key. Without
    // this, a context already set up would go on using the old key and the old chaining value.
    for (auto*& c : ctx_) {
        EVP_CIPHER_CTX_free(c);
        c = nullptr;
    }
}

EVP_CIPHER_CTX* Kontekst::przygotuj(int rodzaj) {
    // Reusing the context carries the CBC chaining value from one call to the next. Encryption and
    // decryption chain independently, as each has its own context.
    if (ctx_[rodzaj]) return ctx_[rodzaj];
    const bool cbc = rodzaj == CbcSzyfr || rodzaj == CbcDeszyfr;
    const EVP_CIPHER* szyfr = cbc ? szyfrDesCbc() : szyfrDesEcb();
    if (!szyfr) return nullptr;
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    if (!c) return nullptr;
    const bool szyfrowanie = rodzaj == EcbSzyfr || rodzaj == CbcSzyfr;
    // Padding must be off: with it on, OpenSSL holds back the last block when decrypting, and the
    // output count checked in przetworz would come out short.
    if (!EVP_CipherInit_ex2(c, szyfr, klucz_.data(), cbc ? kWektorCbc.data() : nullptr, szyfrowanie ? 1 : 0,
                            nullptr)
        || !EVP_CIPHER_CTX_set_padding(c, 0)) {
        EVP_CIPHER_CTX_free(c);
        return nullptr;
    }
    // Stored only once fully set up, so after a failure the slot stays null and the next call
    // tries again.
    ctx_[rodzaj] = c;
    return c;
}

namespace {
bool przetworz(EVP_CIPHER_CTX* c, std::uint8_t* dane, std::size_t n) {
    // Also catches the null that przygotuj returns on failure. A length of 0 succeeds and changes
    // nothing.
    if (!c || n % 8 != 0) return false;
    // EVP takes int lengths: long runs go in slices.
    constexpr std::size_t kKawalek = std::size_t(INT_MAX) & ~std::size_t(7);
    while (n > 0) {
        // A full slice is 2147483640 bytes, the largest multiple of 8 that fits an int, so no
        // block is split between slices.
        const std::size_t m = n < kKawalek ? n : kKawalek;
        int wy = 0;
        if (!EVP_CipherUpdate(c, dane, &wy, dane, static_cast<int>(m)) || std::size_t(wy) != m) return false;
        dane += m;
        n -= m;
    }
    return true;
}
} // namespace

bool Kontekst::ecb(std::uint8_t* dane, std::size_t n, bool szyfrowanie) {
    return przetworz(przygotuj(szyfrowanie ? EcbSzyfr : EcbDeszyfr), dane, n);
}

bool Kontekst::cbc(std::uint8_t* dane, std::size_t n, bool szyfrowanie) {
    return przetworz(przygotuj(szyfrowanie ? CbcSzyfr : CbcDeszyfr), dane, n);
}

std::int32_t des_start(const char* klucz) {
    // Built before the lock is taken. If the table is full, the lock is released first and then k
    // frees the unused context.
    auto k = std::make_unique<Kontekst>(kluczZNapisu(klucz));
    std::lock_guard<std::mutex> l(blokadaTablicy);
    // The lowest free slot wins: with slots 0 and 2 taken, the new handle is 2. Handles are
    // therefore reused after des_finish.
    for (int i = 0; i < kMaksKontekstow; ++i) {
        if (!tablica[i]) {
            tablica[i] = std::move(k);
            return i + 1;
        }
    }
    return -1;
}

std::int32_t des_init(std::int32_t h, const char* klucz) {
    std::lock_guard<std::mutex> l(blokadaTablicy);
    Kontekst* k = znajdz(h);
    if (!k) return -1;
    k->init(kluczZNapisu(klucz));
    return 0;
}

std::int32_t des_encrypt(std::int32_t h, unsigned char* b) { return blok(h, b, false, true); }
std::int32_t des_decrypt(std::int32_t h, unsigned char* b) { return blok(h, b, false, false); }
std::int32_t des_cbcenc(std::int32_t h, unsigned char* b) { return blok(h, b, true, true); }
std::int32_t des_cbcdec(std::int32_t h, unsigned char* b) { return blok(h, b, true, false); }

std::int32_t des_finish(std::int32_t h) {
    std::unique_ptr<Kontekst> k;
    {
        std::lock_guard<std::mutex> l(blokadaTablicy);
        if (!znajdz(h)) return -1;
        // Moving the pointer out empties the slot under the lock; the context itself is destroyed
        // after the lock is released. A second des_finish on the same handle returns -1 unless
        // des_start has reused the slot.
        k = std::move(tablica[h - 1]);
    }
    return 0;
}

std::int32_t des_isweak(const unsigned char* klucz) { return klucz && slaby(klucz) ? 1 : 0; }

std::int32_t des_wipe(std::int32_t h) {
    std::lock_guard<std::mutex> l(blokadaTablicy);
    Kontekst* k = znajdz(h);
    if (!k) return -1;
    k->wymaz();
    return 0;
}

std::int32_t des_inbits(std::int32_t h) {
    std::lock_guard<std::mutex> l(blokadaTablicy);
    // Of the 64 key bits, 8 are parity, which leaves 56.
    return znajdz(h) ? 56 : -1;
}

std::int32_t blokHasla(const char* klucz, char* blok, bool szyfrowanie) {
    const std::int32_t h = des_start(klucz);
    auto* b = reinterpret_cast<unsigned char*>(blok);
    // With a full table h is -1, so the cipher call returns -1 and des_finish below has nothing to
    // free.
    const std::int32_t r = szyfrowanie ? des_encrypt(h, b) : des_decrypt(h, b);
    des_finish(h);
    return r;
}

void des_rekord(std::uint8_t* rekord, bool szyfrowanie) {
    // A new context for each record restarts the chaining at the initial value, so records can be
    // processed in any order. The 120 bytes are 15 whole blocks; the bytes after them stay as they
    // are.
    Kontekst k(kKluczRekordu);
    k.cbc(rekord, 120, szyfrowanie);
}

} // namespace lorq32::des

extern "C" {

int32_t VB_SZYFRUJ(const char* klucz, char* blok) { return lorq32::des::blokHasla(klucz, blok, true); }
int32_t VB_DESZYFRUJ(const char* klucz, char* blok) { return lorq32::des::blokHasla(klucz, blok, false); }

int32_t DES_START(const char* klucz) { return lorq32::des::des_start(klucz); }
int32_t DES_INIT(int32_t h, const char* klucz) { return lorq32::des::des_init(h, klucz); }
int32_t DES_ENCRYPT(int32_t h, unsigned char* b) { return lorq32::des::des_encrypt(h, b); }
int32_t DES_DECRYPT(int32_t h, unsigned char* b) { return lorq32::des::des_decrypt(h, b); }
int32_t DES_CBCENC(int32_t h, unsigned char* b) { return lorq32::des::des_cbcenc(h, b); }
int32_t DES_CBCDEC(int32_t h, unsigned char* b) { return lorq32::des::des_cbcdec(h, b); }
int32_t DES_FINISH(int32_t h) { return lorq32::des::des_finish(h); }
int32_t DES_ISWEAK(const unsigned char* klucz) { return lorq32::des::des_isweak(klucz); }
int32_t DES_WIPE(int32_t h) { return lorq32::des::des_wipe(h); }
int32_t DES_INBITS(int32_t h) { return lorq32::des::des_inbits(h); }

} // extern "C"
