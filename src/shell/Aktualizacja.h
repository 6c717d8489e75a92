#pragma once
// Program updates delivered by the bank. At start a newly received updater file
// replaces the old one; at exit the update archive, when one is waiting, is extracted
// and the updater program is started with the program directory as its argument.
#include <QString>
#include <functional>

namespace klient::shell {

// Extracts the archive into the folder; the number of files extracted, 0 or below on failure.
using RozpakujFn = std::function<int(const QString& archiwum, const QString& katalog)>;
// The extraction the program uses (the bridge library's ab_unzip); tests replace it.
void ustawRozpakowywanie(RozpakujFn f);

// At start: when "newakt.exe" exists in `katalog`, "aktualizator.exe" is deleted (even
// when read-only) and "newakt.exe" takes its name. Every failure is passed over.
void ZainstalujNowyAktualizator(const QString& katalog);

// At exit: when `katalog`/aktual/aktual.lrq exists, extracts it into aktual/zip; an
// updater found there (the installation setting "ProgramAktualizacji", "tqakt.exe")
// replaces the one in `katalog`; when the extraction succeeded and the updater exists,
// it is started with `katalog` as its one argument. True when it was started. An updater
// that cannot be put in place (a full disk) is said, and none is started.
bool UruchomAktualizacje(const QString& katalog);

} // namespace klient::shell
