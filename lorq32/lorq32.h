/* The exports of liblorq32.so: password blocks, DES and RSA forwards, key files,
 * key generation, enciphered packages, ZIP archives and small file functions.
 *
 * Conventions of every export: 32-bit integers, caller-owned buffers and
 * NUL-terminated byte strings (paths in the file system's encoding), a 32-bit
 * signed result; small negative results are failures. The library keeps no
 * pointer to a caller's buffer after a call.
 *
 * An RSA number is an array of LORQ32_KOMORKI cells of 32 bits: cell 0 holds the
 * count of 16-bit digits (at most 128), cells 1 to count the digits.
 */
#ifndef LORQ32_H
#define LORQ32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LORQ32_API __attribute__((visibility("default")))
#define LORQ32_KOMORKI 129

/* Password blocks: DES-ECB on the first 8 bytes of blok, in place. */
LORQ32_API int32_t VB_SZYFRUJ(const char* klucz, char* blok);
LORQ32_API int32_t VB_DESZYFRUJ(const char* klucz, char* blok);

/* DES: a context is a small positive handle; blocks are 8 bytes, changed in place. */
LORQ32_API int32_t DES_START(const char* klucz);
LORQ32_API int32_t DES_INIT(int32_t kontekst, const char* klucz);
LORQ32_API int32_t DES_ENCRYPT(int32_t kontekst, unsigned char* blok);
LORQ32_API int32_t DES_DECRYPT(int32_t kontekst, unsigned char* blok);
LORQ32_API int32_t DES_CBCENC(int32_t kontekst, unsigned char* blok);
LORQ32_API int32_t DES_CBCDEC(int32_t kontekst, unsigned char* blok);
LORQ32_API int32_t DES_FINISH(int32_t kontekst);
LORQ32_API int32_t DES_ISWEAK(const unsigned char* klucz);
LORQ32_API int32_t DES_WIPE(int32_t kontekst);
LORQ32_API int32_t DES_INBITS(int32_t kontekst);

/* RSA numbers: 0 on success, negative on failure. */
LORQ32_API int32_t rsainit(void);
LORQ32_API int32_t rsawipe(void);
LORQ32_API int32_t mtohmodn(int32_t* wynik, const int32_t* podstawa, const int32_t* wykladnik, const int32_t* modul);
LORQ32_API int32_t spmtohmodn(int32_t* wynik, const int32_t* podstawa, int32_t wykladnik, const int32_t* modul,
                              int32_t zarezerwowane);
LORQ32_API int32_t rsakey(const int32_t* e, int32_t* n, int32_t* d, int32_t* p, int32_t* q, int32_t bity,
                          int32_t bityP, int32_t bityQ, int32_t r1, int32_t r2, int32_t r3, int32_t r4, int32_t r5);
LORQ32_API int32_t srsakey(const int32_t* e, int32_t* n, int32_t* d, int32_t* p, int32_t* q, int32_t bity);
LORQ32_API int32_t strongprime(int32_t* p, int32_t bity, int32_t r1, int32_t r2, int32_t r3, int32_t r4);
LORQ32_API int32_t normalprime(int32_t* p, int32_t bity, int32_t zarezerwowane);

/* Key file klucz.dat and public part n.dat. */
LORQ32_API int32_t plik2rsa(int32_t* n, int32_t* d, int32_t* nb, const char* pin, int32_t nieuzywany, const char* plik);
LORQ32_API int32_t rsa2plik(const int32_t* n, const int32_t* d, const int32_t* nb, const char* pin, int32_t numer,
                            const char* plik);
LORQ32_API int32_t dyskietka2(int32_t* n, const char* plik);
LORQ32_API int32_t dyskietka(int32_t* n);

/* Client key generation. */
LORQ32_API int32_t rsaklienta2(const char* starePin, const char* nowePin, int32_t numer, const char* plikKlucza,
                               int32_t bity, const char* plikPubliczny);
LORQ32_API int32_t rsaklienta(const char* starePin, const char* nowePin, int32_t numer, const char* plikKlucza,
                              int32_t bity);

/* Enciphered and signed package, rewritten in place. */
LORQ32_API int32_t VBSzyfruj(const char* plik, const char* plikKlucza, const char* pin);
LORQ32_API int32_t VBDeSzyfruj(const char* plik, const char* plikKlucza, const char* pin);
LORQ32_API int32_t szyfruj(const int32_t* n, const int32_t* d, const int32_t* nOdbiorcy, const char* plik,
                           int32_t numer);
LORQ32_API int32_t deszyfruj(const int32_t* n, const int32_t* d, const int32_t* nNadawcy, const char* plik,
                             int32_t tryb);
LORQ32_API int32_t deszyf_kto(const char* plik, const int32_t* n, const int32_t* d);

/* ZIP archives: 1 or more is success. */
LORQ32_API int32_t ab_zip(const char* archiwum, const char* pliki);
LORQ32_API int32_t ab_zip2(const char* archiwum, const char* pliki, const char* katalogBazowy);
LORQ32_API int32_t ab_unzip(const char* archiwum, const char* katalog);
LORQ32_API int32_t ab_unzip2(const char* archiwum, const char* katalog, int32_t opcja);
LORQ32_API int32_t ab_zipview(const char* archiwum);

/* File functions. */
LORQ32_API int32_t ZapiszPlik(const char* plik, const void* bufor, int32_t dlugosc);
LORQ32_API int32_t CzytajPlik(const char* plik, void* bufor, int32_t dlugosc);
LORQ32_API int32_t ab_copy(const char* zrodlo, const char* cel);
LORQ32_API int32_t ab_del(const char* maska);
LORQ32_API int32_t ab_rename(const char* stara, const char* nowa);
LORQ32_API int32_t DeleteAllFiles(const char* katalog);
LORQ32_API int32_t DeleteOneFile(const char* plik);

/* Test programs only: a non-zero argument leaves out the pauses that ab_zip, ab_zip2 and
 * deciphering keep; zero keeps them again. The pauses are kept unless it is called. */
LORQ32_API void lorq32_bez_pauz(int32_t tak);

/* Test programs only: the library's writes of the named files fail as on a full disk.
 * `opis` lists "<name>:<step>" joined by ';': <name> a file name or an absolute folder
 * (every file below it), <step> "zapis", "oproznienie" or "zatwierdzenie". NULL or ""
 * makes none fail again. */
LORQ32_API void lorq32_awaria_zapisu(const char* opis);

/* Test programs only: `krok` is called at named points of the library's file writes
 * ("plik-roboczy": a work file made, not yet locked; "zapis": a part of it written), so
 * that a test can act at that moment. NULL calls nothing again. */
LORQ32_API void lorq32_punkt_testowy(void (*krok)(const char* punkt));

/* The record reader is exported under the decorated name "_daj_mut@16", which no C
 * identifier can spell: bind it with dlsym(uchwyt, LORQ32_DAJ_MUT). */
#define LORQ32_DAJ_MUT "_daj_mut@16"
typedef int32_t (*lorq32_daj_mut_t)(int32_t indeks, int32_t* wynik1, int32_t* wynik2, const char* plik);
#ifdef LORQ32_BUDOWA
/* Linked under a placeholder of the same length; the build puts the real name in afterwards. */
LORQ32_API int32_t lorq32_daj_mut(int32_t indeks, int32_t* wynik1, int32_t* wynik2, const char* plik)
    __asm__("_daj_mut_16");
#endif

#ifdef __cplusplus
}
#endif

#endif
