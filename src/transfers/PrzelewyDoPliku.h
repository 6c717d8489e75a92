#pragma once
// Sending the marked transfers to the bank as a file instead of a transmission.
//
// Package mode (UproszczonePrzelewy off): the outgoing folder is packed into the package
// `$klient.lrq`, enciphered and signed under the key-file PIN, and saved where the
// operator chooses, with the ELIXIR-O text of the same transfers beside it. Simplified
// mode: only the ELIXIR-O text is saved. When the list shows the queue (ListaDoWyslania),
// the send is recorded like a transmission (a `Transmisje` row, the transfers get its
// number); otherwise a journal line is written.
//
// A send that is cancelled or fails leaves nothing recorded: the transfers go back to the
// queue, the archive copy and the files saved for it are removed, and the failure is
// reported. The caller holds the transmission lock and sets PlikNaDyskietke.
#include <QString>
#include <functional>

namespace klient::przelewy {

// What the send needs of other parts of the program.
struct UslugiWysylkiPlikiem {
    // The key-file PIN prompt (package mode): leaves the PIN in PinKlucza, or PinKlucza
    // empty when cancelled. Without it the PIN counts as not given.
    std::function<void()> podajPin;
    // Packs the files that the mask names ("<dir>/wy/*.*") into the archive; 1 or more is success.
    // Unset: ab_zip of the bridge library.
    std::function<int(const QString& archiwum, const QString& maska)> spakuj;
    // Enciphers and signs `$klient.lrq` of the program directory in place under the PIN;
    // false after its own message. Unset: SzyfrujDaneKlienta.
    std::function<bool(const QString& pin)> zaszyfruj;
};

void ZapiszPrzelewyDoPliku(const UslugiWysylkiPlikiem& uslugi);

// "Dyskietka dla banku" of the transfer list: after the operator's Yes, and under the
// transmission lock, ZapiszPrzelewyDoPliku with PlikNaDyskietke set. Every way out
// clears PlikNaDyskietke and empties PinKlucza; the lock is released only when this
// command took it, so an answer other than Yes, or another terminal holding the lock
// ("Uwaga opcja uruchomiona na innym komputerze"), leaves any lock as it was. Failures go to the error handler. True when the file
// was prepared or attempted (the list then refreshes).
bool PlikDlaBanku(const UslugiWysylkiPlikiem& uslugi);

// The number of the next transmission, reserved in the one numbering of the session
// (NowyNumerTransmisji), into NumerBiezacejTransmisji.
void DajNumerTransmisji();

// Writes the program version ("1.19.0") as one line of `wy/wersja.txt`.
void ZapiszWersje();

} // namespace klient::przelewy
