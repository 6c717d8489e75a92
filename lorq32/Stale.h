#pragma once
// Every value that the library's formats share with the bank's side, in one place.
// The algorithms take them from here only, so the bank's values can be put in
// without touching any algorithm. docs/lorq32.md describes each choice.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace lorq32 {

// How a DES key is formed from a key string (a PIN, the password key): its first
// kDlugoscKluczaDes bytes as they stand; a shorter string is filled up with
// kDopelnienieKlucza. The parity bits are left as they come (DES ignores them).
inline constexpr std::size_t kDlugoscKluczaDes = 8;
inline constexpr std::uint8_t kDopelnienieKlucza = 0x00;

// Initial chaining value of every CBC run: packages and records.
inline constexpr std::array<std::uint8_t, 8> kWektorCbc{0, 0, 0, 0, 0, 0, 0, 0};

// The four words after d in klucz.dat that prove the body was deciphered with the right PIN.
inline constexpr std::array<std::uint16_t, 4> kZnacznikPin{0x4C51, 0x5232, 0x3351, 0x4B4C};

// Start vector v[0..15] of the package MAC.
inline constexpr std::array<std::uint8_t, 16> kWektorMac{0x5A, 0x3C, 0xA5, 0x0F, 0x96, 0x69, 0xC3, 0x1E,
                                                         0x78, 0xE1, 0x2D, 0xB4, 0x4B, 0xD2, 0x87, 0xF0};

// DES key of the 130-byte records of the record reader.
inline constexpr std::array<std::uint8_t, 8> kKluczRekordu{0x52, 0x45, 0x4B, 0x4F, 0x52, 0x44, 0x31, 0x36};

// Digit order of RSA numbers: true puts the least significant 16-bit digit in cell 1.
inline constexpr bool kCyfryOdNajmlodszej = true;

// Normalisation of a modular power: its digit count is that of its value, but never
// below kNajmniejCyfrWyniku (nor above the modulus's own count), so that the MAC
// number and the key message, both 16 digits wide, come back with their count 16.
inline constexpr int kNajmniejCyfrWyniku = 16;

// Pauses that callers have always relied on.
inline constexpr std::chrono::milliseconds kPauzaPoDeszyfrowaniu{100};
inline constexpr std::chrono::milliseconds kPauzaPrzedPakowaniem{1000};
inline constexpr std::chrono::milliseconds kPauzaPoPakowaniu{500};

// Public part used by dyskietka and rsaklienta, which take no path of their own.
inline constexpr const char* kPlikPublicznyDyskietki = "a:\\n.dat";

// The static work area of the package functions.
inline constexpr std::size_t kRozmiarObszaru = 20'000'000;

} // namespace lorq32
