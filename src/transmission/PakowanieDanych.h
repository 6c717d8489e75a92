#pragma once
// The package of one attempt: the prepared folder `wy` zipped into `$klient.lrq` in the
// program directory, an enciphered archive copy in `archiwum/k<n>.zip`, then the
// package enciphered and signed in place under the key-file PIN of this transmission.
// From the second attempt on a filler file `pom<n>.dbf` joins `wy` first, so that no two
// attempts send the same bytes.
//
// Transmission numbers are reserved, never reused: a number once handed to a session
// stays taken even when the session fails before the bank's answer is recorded, so that
// the archive copy and the transfers of a failed session never meet another's number.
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
    // Enciphers and signs `$klient.lrq` under the PIN; false after its own message.
    // Unset: SzyfrujDaneKlienta.
    std::function<bool(const QString& pin)> zaszyfruj;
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
// The archive copy of the first attempt never replaces an existing file; later attempts
// of the same session replace their own copy, so it holds what was sent last.
bool PakujAndSzyfruj(int nrProby, const UslugiPakowania& u = {});

// Writes the filler file of attempt `nrProby` (2 or more) into `wy`.
void ZapiszPlikPomocniczy(int nrProby);

// Reserves the number of a new transmission and puts it into NumerBiezacejTransmisji:
// one above every number already used (rows of `Transmisje`, transfers and orders
// carrying a transmission's number, archive copies k<n>.zip and b<n>.zip, and the last
// number reserved, kept in the setting "Ostatnia transmisja"). `p` is the shared
// connection. Errors are thrown.
double ZarezerwujNumerTransmisji(db::Polaczenie& p);

// archiwum/<litera><n>.zip in the program directory.
QString PlikArchiwum(QChar litera, double numer);

} // namespace klient::transmisja
