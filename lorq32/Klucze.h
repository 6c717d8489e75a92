#pragma once
// The key file klucz.dat (client's modulus n, private exponent d, bank's modulus nb and
// the key number, enciphered under the PIN) and the public part n.dat.
#include <cstdint>
#include <vector>

namespace lorq32::klucze {

enum class Sprawdzenie { Wszystko, TylkoBank };

// Reads and deciphers a key file into three RSA numbers. Result: the key number
// (0 to 65535) or one of the codes -11 to -16. doZapisu opens it for reading and writing.
std::int32_t czytaj(const char* plik, const char* pin, std::int32_t* n, std::int32_t* d, std::int32_t* nb,
                    bool doZapisu, Sprawdzenie sprawdzenie);

// The bytes of a key file for the three numbers under the PIN; empty with `kod` set
// to -14, -15 or -16 when a number is not a valid RSA number.
std::vector<std::uint8_t> zbuduj(const std::int32_t* n, const std::int32_t* d, const std::int32_t* nb, const char* pin,
                                 std::int32_t numer, std::int32_t& kod);

// The bytes of a public part: the modulus block and the key number as decimal text.
std::vector<std::uint8_t> czescPubliczna(const std::int32_t* n, std::int32_t numer);

// Block size in words of numbers with at most `cyfry` digits.
inline int rozmiarBloku(int cyfry) { return cyfry <= 64 ? 65 : cyfry + 1; }

} // namespace lorq32::klucze
