#pragma once
// A new RSA key pair of the client in the key file `klucz.dat` under a new password, with its
// public part in `n.dat` beside it, made by the bridge library (`rsaklienta2`). The library
// writes both files beside their targets and renames them into place, so the old key file
// stays whole until the new one is on disk; nothing here deletes a key file.
#include <QString>

namespace klient::autoryzacja {

// The position of the first character of `haslo` that is not a hexadecimal digit, or -1.
int PierwszyZnakNieHex(const QString& haslo);

// The check of the old password's box alone (the first of OK's): "" when it passes.
QString SprawdzStareHasloKlucza(const QString& stare);

// The new password's own rule (8 hexadecimal digits): "" when it passes.
QString SprawdzNoweHasloKlucza(const QString& nowe);

// Whether `stare` (upper-cased here) opens the key file at `sciezka`: false only when the
// file's PIN marker does not match it. A file that cannot be read is left to the key's
// making, which says what is wrong with it. Throws Blad when the library cannot be loaded.
bool StareHasloOtwieraKlucz(const QString& stare, const QString& sciezka);

// The boxes of the dialog, for the one a refusal is about.
enum class PoleKlucza { Stare, Nowe, Potwierdzenie, Numer };

// The checks of the dialog's OK in their order; "" when they pass, else the message, and
// in `pole` the box it is about.
QString SprawdzDaneKlucza(const QString& stare, const QString& nowe, const QString& nowe2, const QString& numer,
                          PoleKlucza* pole = nullptr);

// The public part's path: "n.dat" in the key file's folder. (Paths keep their letter case:
// this file system tells cases apart.)
QString SciezkaCzesciPublicznej(const QString& sciezkaKlucza);

// The result of rsaklienta2 for passwords `stare` and `nowe` (upper-cased here), key number
// `numer`, a 1024-bit key and the key file at `sciezka`. Throws Blad when the library cannot
// be loaded.
int GenerujKluczKlienta(const QString& stare, const QString& nowe, qint16 numer, const QString& sciezka);

// The message for a result of rsaklienta2 (the public part's path for 1, the bank's part,
// and -6; the key file's for -5).
QString OpisWynikuKlucza(int wynik, const QString& sciezka);

} // namespace klient::autoryzacja
