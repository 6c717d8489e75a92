/*
 * Does modular exponentiation, prime generation and RSA key generation with OpenSSL on numbers
 * held as arrays of 32-bit cells. Cell 0 holds the count of 16-bit digits and the digits follow
 * from cell 1. Arguments pass through doBn into BIGNUMs, the work runs in the library's own
 * OpenSSL context, and zBn writes the outcome back into cells. The exported functions at the end
 * are thin wrappers that pass zwroc_zero as the interrupt callback, so their calls are not
 * interrupted.
 */
#include "Rsa.h"

#include "Stale.h"
#include "System.h"
#include "lorq32.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lorq32::rsa {
namespace {

// Rounds up to whole digits: 17 bits give (17 + 15) / 16 = 2, and zero gives 0.
int cyfryZnaczace(const BIGNUM* b) { return (BN_num_bits(b) + 15) / 16; }

void wyzeruj(std::int32_t* liczba) {
    if (liczba) std::memset(liczba, 0, sizeof(std::int32_t) * kKomorki);
}

// Asks the first callback between the steps of OpenSSL's generators.
int wywolanieGeneratora(int, int, BN_GENCB* cb) {
    // OpenSSL stops generating when this returns 0, so a nonzero answer from przerwij is turned
    // into 0. A null przerwij means no interruption.
    auto przerwij = reinterpret_cast<Przerwij>(BN_GENCB_get_arg(cb));
    return przerwij && przerwij() != 0 ? 0 : 1;
}

int wywolanieKlucza(EVP_PKEY_CTX* ctx) {
    auto przerwij = reinterpret_cast<Przerwij>(EVP_PKEY_CTX_get_app_data(ctx));
    return przerwij && przerwij() != 0 ? 0 : 1;
}

// Computes podstawa to the power wykl modulo modul. The inputs are converted before wynik is
// written, so wynik may be the same array as podstawa or modul, and an error before the final
// write leaves it untouched. The callback is asked once, before the exponentiation, which then
// runs to its end.
std::int32_t potega(std::int32_t* wynik, const std::int32_t* podstawa, BIGNUM* wykl, const std::int32_t* modul,
                    Przerwij przerwij) {
    if (!wynik || !wykl) return kZlyArgument;
    Bn a = doBn(podstawa), m = doBn(modul);
    if (!a || !m || BN_is_zero(m.get())) return kZlyArgument;
    if (przerwij && przerwij() != 0) return kPrzerwane;
    BnCtx ctx(BN_CTX_new_ex(kontekstOpenSsl()));
    Bn r(BN_new());
    if (!ctx || !r || !BN_nnmod(a.get(), a.get(), m.get(), ctx.get())) return kBladOpenSsl;
    bool ok;
    // Montgomery arithmetic needs an odd modulus. wykl may be a private exponent, so that branch
    // uses the constant-time routine; an even modulus goes to the general one.
    if (BN_is_odd(m.get())) {
        BN_set_flags(wykl, BN_FLG_CONSTTIME);
        ok = BN_mod_exp_mont_consttime(r.get(), a.get(), wykl, m.get(), ctx.get(), nullptr);
    } else {
        ok = BN_mod_exp(r.get(), a.get(), wykl, m.get(), ctx.get());
    }
    if (!ok) return kBladOpenSsl;
    wyzeruj(wynik);
    // Small results are padded with zero digits, though not beyond the modulus's own digit count.
    // The padding shows in cell 0, which the package's signature check compares along with the
    // digits.
    return zBn(r.get(), wynik, std::min(kNajmniejCyfrWyniku, cyfryZnaczace(m.get()))) ? kOk : kZaDuzy;
}

std::int32_t liczbaPierwsza(std::int32_t* p, std::int32_t bity, bool bezpieczna, Przerwij przerwij) {
    if (!p || bity < 16 || bity > 16 * kMaksCyfr) return kZlyArgument;
    Bn wynik(BN_new());
    BnCtx ctx(BN_CTX_new_ex(kontekstOpenSsl()));
    std::unique_ptr<BN_GENCB, decltype(&BN_GENCB_free)> cb(BN_GENCB_new(), &BN_GENCB_free);
    if (!wynik || !ctx || !cb) return kBladOpenSsl;
    BN_GENCB_set(cb.get(), &wywolanieGeneratora, reinterpret_cast<void*>(przerwij));
    // With bezpieczna set, (p - 1) / 2 is prime as well. A failure does not tell its cause, so the
    // callback is asked again: it must keep answering nonzero for the result to be kPrzerwane.
    if (!BN_generate_prime_ex2(wynik.get(), bity, bezpieczna ? 1 : 0, nullptr, nullptr, cb.get(), ctx.get()))
        return przerwij && przerwij() != 0 ? kPrzerwane : kBladOpenSsl;
    wyzeruj(p);
    return zBn(wynik.get(), p) ? kOk : kZaDuzy;
}

} // namespace

std::int32_t zwroc_zero() { return 0; }

// Gives 0 to 32767. A failed draw also gives 0, which the caller cannot tell from a drawn zero.
std::int32_t losuj() {
    std::uint16_t v = 0;
    if (!losoweBajty(&v, sizeof v)) return 0;
    return v & 0x7FFF;
}

// Checks the count only, not the digit cells. A count of 0 is valid and stands for zero.
int cyfry(const std::int32_t* liczba) {
    if (!liczba || liczba[0] < 0 || liczba[0] > kMaksCyfr) return -1;
    return liczba[0];
}

// Returns null for a null array or a count out of range, which callers must test. Only the low 16
// bits of a digit cell are used.
Bn doBn(const std::int32_t* liczba) {
    const int c = cyfry(liczba);
    if (c < 0) return nullptr;
    unsigned char bajty[2 * kMaksCyfr];
    for (int i = 0; i < c; ++i) {
        const auto cyfra = static_cast<std::uint16_t>(liczba[1 + i]);
        // Little-endian bytes when cell 1 is the least significant digit, else big-endian.
        bajty[2 * i] = static_cast<unsigned char>(kCyfryOdNajmlodszej ? cyfra : cyfra >> 8);
        bajty[2 * i + 1] = static_cast<unsigned char>(kCyfryOdNajmlodszej ? cyfra >> 8 : cyfra);
    }
    Bn b(kCyfryOdNajmlodszej ? BN_lebin2bn(bajty, 2 * c, nullptr) : BN_bin2bn(bajty, 2 * c, nullptr));
    // The bytes may belong to a private exponent, so they are wiped from the stack.
    OPENSSL_cleanse(bajty, sizeof bajty);
    return b;
}

// Writes at least najmniej digits, adding zeros at the most significant end: 65537 takes two
// digits, and with najmniej 4 the count becomes 4. A negative or too long number gives false with
// liczba unchanged.
bool zBn(const BIGNUM* b, std::int32_t* liczba, int najmniej) {
    const int c = std::max(cyfryZnaczace(b), najmniej);
    if (c > kMaksCyfr || BN_is_negative(b)) return false;
    unsigned char bajty[2 * kMaksCyfr];
    const int ok = kCyfryOdNajmlodszej ? BN_bn2lebinpad(b, bajty, 2 * c) : BN_bn2binpad(b, bajty, 2 * c);
    if (ok < 0) return false;
    liczba[0] = c;
    for (int i = 0; i < c; ++i) {
        liczba[1 + i] = kCyfryOdNajmlodszej ? (bajty[2 * i] | bajty[2 * i + 1] << 8)
                                            : (bajty[2 * i] << 8 | bajty[2 * i + 1]);
    }
    // Clears up to the full array size, so liczba must have kKomorki cells whatever the value.
    for (int i = c + 1; i < kKomorki; ++i) liczba[i] = 0;
    OPENSSL_cleanse(bajty, sizeof bajty);
    return true;
}

// The value is 1 * 65536 + 1 = 65537, and with both digits equal it reads the same in either digit
// order.
void wykladnikPubliczny(std::int32_t* liczba) {
    wyzeruj(liczba);
    liczba[0] = 2;
    liczba[1] = 1;
    liczba[2] = 1;
}

// The first call builds the shared context; rwipe has nothing to release because that context
// lasts as long as the process.
std::int32_t rinit() { return kontekstOpenSsl() ? kOk : kBladOpenSsl; }
std::int32_t rwipe() { return kOk; }

std::int32_t mn(std::int32_t* wynik, const std::int32_t* podstawa, const std::int32_t* wykladnik,
                const std::int32_t* modul, Przerwij przerwij) {
    // An invalid exponent becomes a null pointer here, which potega answers with kZlyArgument.
    Bn e = doBn(wykladnik);
    return potega(wynik, podstawa, e.get(), modul, przerwij);
}

std::int32_t smn(std::int32_t* wynik, const std::int32_t* podstawa, std::int32_t wykladnik, const std::int32_t* modul,
                 std::int32_t, Przerwij przerwij) {
    Bn e(BN_new());
    // The exponent is taken as unsigned, so -1 means 4294967295.
    if (!e || !BN_set_word(e.get(), static_cast<std::uint32_t>(wykladnik))) return kBladOpenSsl;
    return potega(wynik, podstawa, e.get(), modul, przerwij);
}

// For 1024 bits this gives 512, 512, 251, 240, 242, 341 and 10.
void rozmiaryKlucza(std::int32_t bity, std::int32_t (&r)[7]) {
    r[0] = bity / 2;
    r[1] = bity / 2;
    r[2] = bity / 4 - 5;
    r[3] = bity / 4 - 16;
    r[4] = bity / 4 - 14;
    r[5] = bity / 3;
    r[6] = 10;
}

// The size table and the random source are accepted but not used: OpenSSL picks the primes from
// bity and e alone. e must be odd and above 1, and p and q may be null when the factors are not
// wanted.
std::int32_t rkey(const std::int32_t* e, std::int32_t* n, std::int32_t* d, std::int32_t* p, std::int32_t* q,
                  std::int32_t bity, const std::int32_t (&)[7], Przerwij przerwij, Losuj) {
    Bn eb = doBn(e);
    if (!eb || !n || !d || bity < 512 || bity > 16 * kMaksCyfr || !BN_is_odd(eb.get()) || BN_is_one(eb.get()))
        return kZlyArgument;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_from_name(kontekstOpenSsl(), "RSA", nullptr), &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bity) <= 0
        || EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), eb.get()) <= 0)
        return kBladOpenSsl;
    EVP_PKEY_CTX_set_app_data(ctx.get(), reinterpret_cast<void*>(przerwij));
    EVP_PKEY_CTX_set_cb(ctx.get(), &wywolanieKlucza);
    EVP_PKEY* surowy = nullptr;
    if (EVP_PKEY_generate(ctx.get(), &surowy) <= 0)
        return przerwij && przerwij() != 0 ? kPrzerwane : kBladOpenSsl;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> klucz(surowy, &EVP_PKEY_free);

    auto pobierz = [&](const char* nazwa, std::int32_t* cel) {
        if (!cel) return true;
        BIGNUM* b = nullptr;
        if (!EVP_PKEY_get_bn_param(klucz.get(), nazwa, &b)) return false;
        // OpenSSL allocates b for the caller; the owner clears and frees it even when zBn refuses
        // the number.
        Bn wlasny(b);
        wyzeruj(cel);
        return zBn(wlasny.get(), cel);
    };
    if (!pobierz(OSSL_PKEY_PARAM_RSA_N, n) || !pobierz(OSSL_PKEY_PARAM_RSA_D, d)
        || !pobierz(OSSL_PKEY_PARAM_RSA_FACTOR1, p) || !pobierz(OSSL_PKEY_PARAM_RSA_FACTOR2, q))
        return kBladOpenSsl;
    return kOk;
}

std::int32_t sp(std::int32_t* p, std::int32_t bity, Przerwij przerwij, Losuj) {
    return liczbaPierwsza(p, bity, true, przerwij);
}

std::int32_t np(std::int32_t* p, std::int32_t bity, Przerwij przerwij, Losuj) {
    return liczbaPierwsza(p, bity, false, przerwij);
}

} // namespace lorq32::rsa

extern "C" {

using lorq32::rsa::losuj;
using lorq32::rsa::zwroc_zero;

int32_t rsainit(void) { return lorq32::rsa::rinit(); }
int32_t rsawipe(void) { return lorq32::rsa::rwipe(); }

int32_t mtohmodn(int32_t* wynik, const int32_t* podstawa, const int32_t* wykladnik, const int32_t* modul) {
    return lorq32::rsa::mn(wynik, podstawa, wykladnik, modul, &zwroc_zero);
}

int32_t spmtohmodn(int32_t* wynik, const int32_t* podstawa, int32_t wykladnik, const int32_t* modul,
                   int32_t zarezerwowane) {
    return lorq32::rsa::smn(wynik, podstawa, wykladnik, modul, zarezerwowane, &zwroc_zero);
}

int32_t rsakey(const int32_t* e, int32_t* n, int32_t* d, int32_t* p, int32_t* q, int32_t bity, int32_t bityP,
               int32_t bityQ, int32_t r1, int32_t r2, int32_t r3, int32_t r4, int32_t r5) {
    // rkey does not read these sizes, so the outcome depends on e and bity just as in srsakey.
    const int32_t rozmiary[7] = {bityP, bityQ, r1, r2, r3, r4, r5};
    return lorq32::rsa::rkey(e, n, d, p, q, bity, rozmiary, &zwroc_zero, &losuj);
}

int32_t srsakey(const int32_t* e, int32_t* n, int32_t* d, int32_t* p, int32_t* q, int32_t bity) {
    int32_t rozmiary[7];
    lorq32::rsa::rozmiaryKlucza(bity, rozmiary);
    return lorq32::rsa::rkey(e, n, d, p, q, bity, rozmiary, &zwroc_zero, &losuj);
}

// Only bity shapes the prime; the four unnamed arguments have no effect.
int32_t strongprime(int32_t* p, int32_t bity, int32_t, int32_t, int32_t, int32_t) {
    return lorq32::rsa::sp(p, bity, &zwroc_zero, &losuj);
}

int32_t normalprime(int32_t* p, int32_t bity, int32_t) { return lorq32::rsa::np(p, bity, &zwroc_zero, &losuj); }

} // extern "C"
