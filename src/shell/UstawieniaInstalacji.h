#pragma once
// Keys of the installation settings (common/base/Instalacja.h) that the shell reads.
namespace klient::shell {

// The access codes of the emergency data administration console.
inline constexpr const char* KodKonsoliPrzelewy = "KodKonsoliPrzelewy";
inline constexpr const char* KodKonsoliKontrahenci = "KodKonsoliKontrahenci";
// The word and the divisor of the day code that opens the console from the About box.
inline constexpr const char* SlowoKoduDnia = "SlowoKoduDnia";
inline constexpr const char* DzielnikKoduDnia = "DzielnikKoduDnia";
// The updater program started at exit when the bank delivered an update.
inline constexpr const char* ProgramAktualizacji = "ProgramAktualizacji";

} // namespace klient::shell
