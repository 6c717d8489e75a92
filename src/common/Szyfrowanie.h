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

// The key file of the logged-in operator: the operator's own (`Hasla.PlikKlucza`), else
// PlikRSA of the settings; whether it exists is not asked, nothing is changed.
QString PlikKluczaOperatora();
// The client's key file into PlikRSA: PlikKluczaOperatora; while no such file exists the
// operator chooses one (cancelling gives false, silently; `wybrano` is set once the
// operator was asked). The key file used stays in PlikRSA until the next settings load.
bool PlikKluczaKlienta(bool* wybrano = nullptr);

// Enciphers and signs the package `plik` (empty: `$klient.lrq` in the program directory)
// in place with the key file of PlikKluczaKlienta. The PIN goes to the library in
// capitals. A result other than 1 shows its message titled "Szyfrowanie danych" and
// gives false. Whenever it gives false (or throws) the package is deleted first: a
// package that is not enciphered never stays.
bool SzyfrujDaneKlienta(const QString& pin, const QString& plik = QString());

// Deciphers `$bank.lrq` in the program directory with the key file `plikKlucza` (empty:
// PlikRSA) and the PIN (in capitals, as it was given for enciphering) and verifies the
// bank's signature. True when the library's result is 0 or more; nothing is shown. `kod`,
// when given, takes the result.
bool DeszyfrujDaneBanku(const QString& pin, int* kod = nullptr, const QString& plikKlucza = {});
// The library's result of a package file that could not be opened, read or written (a
// full disk, the folder's rights): nothing is said against the package itself.
inline constexpr int BladPlikuPaczki = -2;
// A result of the deciphering that says the PIN or the key file stopped it (a wrong PIN,
// a key file that is not there, does not open or does not fit), not the package.
inline bool KluczNieOtwarty(int kod) { return kod <= -11 && kod >= -16; }
// A result of the deciphering that says the package itself is damaged (its header, its
// sizes or its blocks do not fit), whichever key opens it. A signature that does not match
// (-4) is not one of them: the package may be sound and enciphered for another key.
inline bool PaczkaUszkodzona(int kod) { return kod == -3 || kod == -7 || kod == -8; }

// The message for a result code of the library; "" for a code without one.
QString OpisBleduSzyfrowania(qint16 kod);

} // namespace klient
