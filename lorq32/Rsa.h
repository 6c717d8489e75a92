#pragma once
// The RSA component: modular powers of RSA numbers, primes and RSA keys, on
// OpenSSL's BIGNUM. An RSA number is 129 cells of 32 bits, cell 0 the count of
// 16-bit digits (at most 128); Stale.h fixes the digit order and the normalisation.
#include "OpenSsl.h"

#include <cstdint>

namespace lorq32::rsa {

inline constexpr int kKomorki = 129;
inline constexpr int kMaksCyfr = 128;

// Results of the component's functions.
inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kZlyArgument = -1;   // a count above 128, a zero modulus, a size out of range
inline constexpr std::int32_t kZaDuzy = -2;        // the result does not fit 128 digits
inline constexpr std::int32_t kPrzerwane = -3;     // the first callback asked to stop
inline constexpr std::int32_t kBladOpenSsl = -4;

// The callbacks: the first is asked during long work and stops it when it returns
// non-zero; the second draws a number from 0 to 32767 from the OS generator.
using Przerwij = std::int32_t (*)();
using Losuj = std::int32_t (*)();
std::int32_t zwroc_zero();
std::int32_t losuj();

// The digit count of a number when it is a valid RSA number (0 to 128), else -1.
int cyfry(const std::int32_t* liczba);
// The number as a BIGNUM; nullptr when it is not a valid RSA number.
Bn doBn(const std::int32_t* liczba);
// Stores b with at least `najmniej` digits; false when it needs more than 128.
bool zBn(const BIGNUM* b, std::int32_t* liczba, int najmniej = 0);
// The number 65537 (two digits, both 1).
void wykladnikPubliczny(std::int32_t* liczba);

std::int32_t rinit();
std::int32_t rwipe();
// wynik = podstawa ^ wykladnik mod modul. A secret exponent is used in constant time.
std::int32_t mn(std::int32_t* wynik, const std::int32_t* podstawa, const std::int32_t* wykladnik,
                const std::int32_t* modul, Przerwij przerwij);
// The same with a small exponent given as a whole number.
std::int32_t smn(std::int32_t* wynik, const std::int32_t* podstawa, std::int32_t wykladnik, const std::int32_t* modul,
                 std::int32_t zarezerwowane, Przerwij przerwij);
// A key pair: n of `bity` bits (512 to 2048) for the public exponent e, d, and the primes p and q.
// The seven sizes describe the primes; OpenSSL's generator chooses them itself.
std::int32_t rkey(const std::int32_t* e, std::int32_t* n, std::int32_t* d, std::int32_t* p, std::int32_t* q,
                  std::int32_t bity, const std::int32_t (&rozmiary)[7], Przerwij przerwij, Losuj losuj);
// A prime of `bity` bits: a safe prime (strong: p − 1 has the large prime factor (p − 1) / 2), or any prime.
std::int32_t sp(std::int32_t* p, std::int32_t bity, Przerwij przerwij, Losuj losuj);
std::int32_t np(std::int32_t* p, std::int32_t bity, Przerwij przerwij, Losuj losuj);

// The key-generation sizes for a modulus of `bity` bits.
void rozmiaryKlucza(std::int32_t bity, std::int32_t (&rozmiary)[7]);

} // namespace lorq32::rsa
