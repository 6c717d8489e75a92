#pragma once
// The bridge library liblorq32.so, loaded when one of its functions is first called
// and never linked at build time. Each function is bound by name at its first call.
// A library that cannot be loaded, or a function it lacks, throws Blad.
//
// Arguments are the library's own: paths in the file system's encoding
// (QFile::encodeName), texts in the code page of the files (Windows-1250), and
// buffers that the caller owns. RSA numbers are arrays of 129 cells.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace klient::lorq32 {

// Where the library is looked for, in this order: beside the executable, in the
// build's own lorq32 folder, then on the system's search path. A non-empty path
// replaces that search (tests use it); an empty one restores it. Functions that
// were already bound stay bound.
void ustawSciezke(const QString& sciezka);

// The address of an export; loads the library when it is not loaded yet.
void* adres(const char* nazwa);

// Test programs: the library, loaded now or later, leaves out the pauses it keeps
// around packing and deciphering (its export lorq32_bez_pauz). The program never calls it.
void pominPauzy();
// Test programs: the library, loaded now or later, fails its writes of the files named as
// awariaZapisuW (common/base/ZapisPliku.h) says (its export lorq32_awaria_zapisu). The
// program never calls it.
void awariaZapisu(const QByteArray& opis);

// Password blocks: the first 8 bytes of blok, in place.
int VB_SZYFRUJ(const char* klucz, char* blok);
int VB_DESZYFRUJ(const char* klucz, char* blok);

// Packages: 1 (encipher) or 0 (decipher) on success, otherwise a negative code.
int VBSzyfruj(const char* plik, const char* plikKlucza, const char* pin);
int VBDeSzyfruj(const char* plik, const char* plikKlucza, const char* pin);

// Reads a key file under `pin` into n, d and nb (129 cells each): the key number stored
// (0 or more), or a negative code (-13: the PIN marker does not match).
int plik2rsa(std::int32_t* n, std::int32_t* d, std::int32_t* nb, const char* pin, const char* plik);

// A new client key pair over an existing key file: 1, or a negative code.
int rsaklienta2(const char* starePin, const char* nowePin, std::int16_t numer, const char* plikKlucza, int bity,
                const char* plikPubliczny);
int rsaklienta(const char* starePin, const char* nowePin, std::int16_t numer, const char* plikKlucza, int bity);
int srsakey(const std::int32_t* e, std::int32_t* n, std::int32_t* d, std::int32_t* p, std::int32_t* q, int bity);

// ZIP archives: 1 or more is success.
int ab_zip(const char* archiwum, const char* pliki);
int ab_unzip(const char* archiwum, const char* katalog);
// A failed ab_unzip (0 or less) that says nothing against the archive itself: a file or
// folder could not be opened, read or written (the disk full, the folder's rights), as
// opposed to an archive that is none, is inconsistent or fails its checksums.
bool RozpakowanieBezWinyArchiwum(int kod);
// ab_unzip's result for an archive with an entry whose name no file may bear here (too
// long): the archive is sound but cannot be extracted on this system.
inline constexpr int NazwaNieDoZapisania = -101;

} // namespace klient::lorq32
