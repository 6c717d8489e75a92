#pragma once
// The package of one attempt: the prepared folder `wy` zipped into `$klient.lrq` in the
// program directory, an enciphered archive copy in `archiwum/k<n>.zip`, then the
// package enciphered and signed in place under the key-file PIN of this transmission.
// From the second attempt on a filler file `pom<n>.dbf` joins `wy` first, so that no two
// attempts send the same bytes.
#include <QString>
#include <functional>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

// What packing needs of the session window.
struct UslugiPakowania {
    // The session window's caption: the error label starts with it.
    QString podpis;
    // Shows a status text in the window's status bar (may be empty).
    std::function<void(const QString&)> status;
    // Closes the file the window holds open for sending or receiving (StanPliku not 0).
    std::function<void()> zamknijPlikTransmisji;
    // Closes the session window (the cases in which the window itself closes).
    std::function<void()> zamknijOkno;
    // The operator cancelled the session: an unexpected error is then not reported.
    std::function<bool()> anulowano;
    // Zips the files the mask names ("<dir>/wy/*.*") into the archive; 1 or more is
    // success. Unset: ab_zip of the bridge library.
    std::function<int(const QString& archiwum, const QString& maska)> spakuj;
    // Enciphers and signs the package `plik` in place under the PIN; false after its own
    // message. Unset: SzyfrujDaneKlienta.
    std::function<bool(const QString& plik, const QString& pin)> zaszyfruj;
};

// One attempt's package (attempts are counted from 1). True when `$klient.lrq` exists
// enciphered and ready to send; false after the failure was shown (see below), with the
// window closed through `zamknijOkno` where the failure ends the session:
//   old work files that cannot be deleted: "Program nie może usunąć plików roboczych:"
//   zip result 0 or less:                   "Błąd pakowania danych" (caller closes)
//   no package after zipping:               "Błąd pakowania danych do transmisji."
//   archive copy of another session there:  "Kopia pakietu transmisji ... już jest w archiwum: ..."
//   enciphering refused (PIN, key file):    its message; PinKlucza is cleared
//   no package after enciphering:           "Brak pliku <path>"
// The zip is made as `$klient.tmp` and renamed `$klient.lrq` once it is enciphered, so
// `$klient.lrq` is there enciphered or not at all; whatever ends the attempt otherwise
// removes the work file (a refused PIN before its message is shown).
// The archive copy is written once the package is enciphered (a refused PIN leaves
// none). The first attempt never replaces an existing copy; later attempts of the same
// session replace their own copy, so it holds what was sent last.
bool PakujAndSzyfruj(int nrProby, const UslugiPakowania& u = {});

// `$klient.lrq` and its work file `$klient.tmp` in the program directory.
QString PlikPaczkiKlienta();
QString PlikRoboczyPaczki();
// Removes both: when the transmission ends, and what a stopped program left behind.
void UsunPaczkeKlienta();

// Writes the filler file of attempt `nrProby` (2 or more) into `wy`.
void ZapiszPlikPomocniczy(int nrProby);

// archiwum/<litera><n>.zip in the program directory.
QString PlikArchiwum(QChar litera, double numer);

} // namespace klient::transmisja
