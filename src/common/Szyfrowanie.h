#pragma once
// The wrappers through which the program has the bridge library encipher and sign the
// package to the bank, and decipher and verify the bank's package, with the client's
// key file opened by the PIN.
#include <QString>
#include <memory>

namespace klient {

// The two package calls of the bridge library (package path, key file path, PIN).
// The program uses liblorq32; tests install a fake.
class BibliotekaPaczek {
public:
    virtual ~BibliotekaPaczek() = default;
    virtual int VBSzyfruj(const QString& paczka, const QString& plikKlucza, const QString& pin) = 0;
    virtual int VBDeSzyfruj(const QString& paczka, const QString& plikKlucza, const QString& pin) = 0;
};
BibliotekaPaczek& bibliotekaPaczek();
void installBibliotekaPaczek(std::unique_ptr<BibliotekaPaczek> b);   // nullptr: liblorq32

// The client's key file into PlikRSA: the logged-in operator's own (`Hasla.PlikKlucza`),
// else PlikRSA of the settings; while no such file exists the operator chooses one
// (cancelling gives false, silently; `wybrano` is set once the operator was asked). The
// key file used stays in PlikRSA until the next settings load.
bool PlikKluczaKlienta(bool* wybrano = nullptr);

// Enciphers and signs the package `plik` (empty: `$klient.lrq` in the program directory)
// in place with the key file of PlikKluczaKlienta. The PIN goes to the library in
// capitals. A result other than 1 shows its message titled "Szyfrowanie danych" and
// gives false. Whenever it gives false (or throws) the package is deleted first: a
// package that is not enciphered never stays.
bool SzyfrujDaneKlienta(const QString& pin, const QString& plik = QString());

// Deciphers `$bank.lrq` in the program directory with PlikRSA and the PIN (in capitals,
// as it was given for enciphering) and verifies the bank's signature. True when the
// library's result is 0 or more; nothing is shown. `kod`, when given, takes the result.
bool DeszyfrujDaneBanku(const QString& pin, int* kod = nullptr);
// The library's result of a package file that could not be opened, read or written (a
// full disk, the folder's rights): nothing is said against the package itself.
inline constexpr int BladPlikuPaczki = -2;
// A result of the deciphering that says the PIN or the key file stopped it (a wrong PIN,
// a key file that does not open or fit), not the package; 0 where no result was given.
inline bool KluczNieOtwarty(int kod) { return kod == 0 || (kod <= -11 && kod >= -16); }

// The message for a result code of the library; "" for a code without one.
QString OpisBleduSzyfrowania(qint16 kod);

} // namespace klient
