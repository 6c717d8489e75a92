#pragma once
// The DES component: single DES in ECB and CBC mode on 8-byte blocks through
// OpenSSL, under a key formed from a key string, with a weak-key test.
#include <array>
#include <cstddef>
#include <cstdint>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace lorq32::des {

using Klucz = std::array<std::uint8_t, 8>;

// The key that a key string stands for (see Stale.h).
Klucz kluczZNapisu(const char* napis);

// True for the 4 weak and 12 semi-weak DES keys, whatever their parity bits.
bool slaby(const std::uint8_t* klucz);

// One DES context: a key, and the chaining value of its CBC runs, which starts at
// the initial value and passes from block to block.
class Kontekst {
public:
    explicit Kontekst(const Klucz& klucz);
    ~Kontekst();
    Kontekst(const Kontekst&) = delete;
    Kontekst& operator=(const Kontekst&) = delete;

    // A new key; the CBC chaining starts again from the initial value.
    void init(const Klucz& klucz);
    // Whole blocks in place; n is a multiple of 8. False when OpenSSL fails.
    bool ecb(std::uint8_t* dane, std::size_t n, bool szyfrowanie);
    bool cbc(std::uint8_t* dane, std::size_t n, bool szyfrowanie);
    // Erases the key; the context then works under the all-zero key.
    void wymaz() { init(Klucz{}); }

private:
    EVP_CIPHER_CTX* przygotuj(int rodzaj);
    Klucz klucz_{};
    std::array<EVP_CIPHER_CTX*, 4> ctx_{};
};

// The component's functions over contexts named by small positive handles.
// Results: a handle or 0 on success, -1 for a bad handle or argument or an OpenSSL failure.
std::int32_t des_start(const char* klucz);
std::int32_t des_init(std::int32_t kontekst, const char* klucz);
std::int32_t des_encrypt(std::int32_t kontekst, unsigned char* blok);
std::int32_t des_decrypt(std::int32_t kontekst, unsigned char* blok);
std::int32_t des_cbcenc(std::int32_t kontekst, unsigned char* blok);
std::int32_t des_cbcdec(std::int32_t kontekst, unsigned char* blok);
std::int32_t des_finish(std::int32_t kontekst);
std::int32_t des_isweak(const unsigned char* klucz);   // 1 weak, 0 not
std::int32_t des_wipe(std::int32_t kontekst);          // erases the context's key
std::int32_t des_inbits(std::int32_t kontekst);        // effective key bits: 56

// A password block: the first 8 bytes of blok in ECB, in a context of its own.
std::int32_t blokHasla(const char* klucz, char* blok, bool szyfrowanie);

// The 130-byte records of the record reader: the first 120 bytes in CBC under the record key.
void des_rekord(std::uint8_t* rekord, bool szyfrowanie);

} // namespace lorq32::des
