#pragma once
// Result codes of the key-file and package exports. The terminal turns each into its message.
#include <cstdint>

namespace lorq32::kod {

inline constexpr std::int32_t Plik = -2;            // data or package file cannot be opened, read or written
inline constexpr std::int32_t Pakiet = -3;          // package damaged: header, sizes or length do not fit
inline constexpr std::int32_t Podpis = -4;          // signature does not match the MAC
inline constexpr std::int32_t TworzenieKlucza = -5; // new key file cannot be created
inline constexpr std::int32_t TworzenieCzesci = -6; // public part cannot be created
inline constexpr std::int32_t KluczDes = -7;        // key block does not fit its block
inline constexpr std::int32_t BlokPodpisu = -8;     // signature block has more than 128 digits
inline constexpr std::int32_t Generacja = -9;       // no key pair could be generated (size out of range)
inline constexpr std::int32_t OtwarcieKlucza = -11; // key file cannot be opened
inline constexpr std::int32_t KluczZaKrotki = -12;  // key file too short, or its header does not fit its form
inline constexpr std::int32_t ZlyPin = -13;         // PIN marker does not match
inline constexpr std::int32_t DlugoscD = -14;
inline constexpr std::int32_t DlugoscN = -15;
inline constexpr std::int32_t DlugoscNb = -16;

} // namespace lorq32::kod
