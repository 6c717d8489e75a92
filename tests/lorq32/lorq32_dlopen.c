/* Loads liblorq32.so with dlopen, as the terminal does, and calls exports by their names. */
#include "lorq32.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Failed checks are counted here instead of ending the run, so one run reports them all; main
   turns a nonzero count into exit status 1. */
static int bledy = 0;

/* The do/while (0) makes the macro a single statement that takes a semicolon. The condition is
   evaluated once, so a library call placed inside it runs once. */
#define SPRAWDZ(warunek)                                                   \
    do {                                                                   \
        if (!(warunek)) {                                                  \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #warunek); \
            ++bledy;                                                       \
        }                                                                  \
    } while (0)

/* A missing export ends the program at once, because calling through a null pointer would crash
   without naming the function. */
static void* funkcja(void* biblioteka, const char* nazwa) {
    void* f = dlsym(biblioteka, nazwa);
    if (!f) {
        fprintf(stderr, "brak funkcji %s\n", nazwa);
        exit(1);
    }
    return f;
}

/* dlsym returns an untyped pointer, so nothing checks these signatures against the library; each
   must match its export exactly or the call is undefined. */
typedef int32_t (*blok_t)(const char*, char*);
typedef int32_t (*zapisz_t)(const char*, const void*, int32_t);
typedef int32_t (*czytaj_t)(const char*, void*, int32_t);
typedef int32_t (*rsa2plik_t)(const int32_t*, const int32_t*, const int32_t*, const char*, int32_t, const char*);
typedef int32_t (*plik2rsa_t)(int32_t*, int32_t*, int32_t*, const char*, int32_t, const char*);
typedef int32_t (*szyfruj_t)(const char*, const char*, const char*);
typedef int32_t (*del_t)(const char*);

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "uzycie: %s <sciezka liblorq32.so>\n", argv[0]);
        return 2;
    }
    /* RTLD_NOW resolves the library's undefined functions here, so a missing dependency fails at
       loading and not in the middle of a later call. */
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    /* mkdtemp writes the chosen name over the X's, so this has to be a writable array. */
    char katalog[] = "/tmp/lorq32-c-XXXXXX";
    if (!mkdtemp(katalog)) return 1;
    char plik[256], klucz[256], mut[256];
    snprintf(plik, sizeof plik, "%s/dane.bin", katalog);
    snprintf(klucz, sizeof klucz, "%s/klucz.dat", katalog);
    snprintf(mut, sizeof mut, "%s/mut.dat", katalog);

    /* A password block round trip leaves the bytes after the eighth alone. */
    char haslo[17] = "TAJNE   reszta!!";
    ((blok_t)funkcja(lib, "VB_SZYFRUJ"))("KLUCZ123", haslo);
    SPRAWDZ(memcmp(haslo, "TAJNE   ", 8) != 0 && memcmp(haslo + 8, "reszta!!", 8) == 0);
    ((blok_t)funkcja(lib, "VB_DESZYFRUJ"))("KLUCZ123", haslo);
    /* strcmp can be used because the terminator, at index 16, lies outside the eight-byte block. */
    SPRAWDZ(strcmp(haslo, "TAJNE   reszta!!") == 0);

    /* File functions. */
    const char dane[5] = {1, 2, 3, 4, 5};
    char bufor[8] = {0};
    SPRAWDZ(((zapisz_t)funkcja(lib, "ZapiszPlik"))(plik, dane, 5) == 5);
    /* Room for 8 bytes is offered and 5 come back: the result counts the bytes read, not the
       buffer size. */
    SPRAWDZ(((czytaj_t)funkcja(lib, "CzytajPlik"))(plik, bufor, 8) == 5);
    SPRAWDZ(memcmp(bufor, dane, 5) == 0);

    /* A key file written and read back; a wrong PIN is told apart. */
    int32_t n[LORQ32_KOMORKI] = {2, 0x1234, 0x8765}, d[LORQ32_KOMORKI] = {1, 7}, nb[LORQ32_KOMORKI] = {1, 9};
    int32_t n2[LORQ32_KOMORKI], d2[LORQ32_KOMORKI], nb2[LORQ32_KOMORKI];
    SPRAWDZ(((rsa2plik_t)funkcja(lib, "rsa2plik"))(n, d, nb, "PIN", 42, klucz) == 1);
    /* The 42 stored by rsa2plik comes back as the result, though 0 is passed here. */
    SPRAWDZ(((plik2rsa_t)funkcja(lib, "plik2rsa"))(n2, d2, nb2, "PIN", 0, klucz) == 42);
    /* Whole arrays are compared and the targets started uninitialised, so plik2rsa must also write
       the zero cells after the digits. */
    SPRAWDZ(memcmp(n, n2, sizeof n) == 0 && memcmp(d, d2, sizeof d) == 0 && memcmp(nb, nb2, sizeof nb) == 0);
    SPRAWDZ(((plik2rsa_t)funkcja(lib, "plik2rsa"))(n2, d2, nb2, "PIM", 0, klucz) == -13);
    SPRAWDZ(((szyfruj_t)funkcja(lib, "VBSzyfruj"))(plik, klucz, "ZLY") == -13);

    /* The record reader under its decorated name. */
    lorq32_daj_mut_t dajMut = (lorq32_daj_mut_t)funkcja(lib, LORQ32_DAJ_MUT);
    int32_t a[65], b[65];
    /* The file does not exist yet, which gives 0; once it holds five bytes the same call gives 1. */
    SPRAWDZ(dajMut(0, a, b, mut) == 0);
    SPRAWDZ(((zapisz_t)funkcja(lib, "ZapiszPlik"))(mut, dane, 5) == 5);
    SPRAWDZ(dajMut(0, a, b, mut) == 1);

    /* Every other export is there too. */
    const char* inne[] = {"DES_START", "DES_INIT", "DES_ENCRYPT", "DES_DECRYPT", "DES_CBCENC", "DES_CBCDEC",
                          "DES_FINISH", "DES_ISWEAK", "DES_WIPE", "DES_INBITS", "rsainit", "rsawipe", "mtohmodn",
                          "spmtohmodn", "rsakey", "srsakey", "strongprime", "normalprime", "dyskietka2",
                          "dyskietka", "rsaklienta2", "rsaklienta", "VBDeSzyfruj", "szyfruj", "deszyfruj",
                          "deszyf_kto", "ab_zip", "ab_zip2", "ab_unzip", "ab_unzip2", "ab_zipview", "ab_copy",
                          "ab_del", "ab_rename", "DeleteAllFiles", "DeleteOneFile", "lorq32_bez_pauz",
                          "lorq32_awaria_zapisu", "lorq32_punkt_testowy"};
    /* These are only looked up, not called. */
    for (size_t i = 0; i < sizeof inne / sizeof inne[0]; ++i) funkcja(lib, inne[i]);

    char maska[300];
    /* All three files made above have a dot in their names, so the mask covers them; rmdir removes
       only an empty folder. */
    snprintf(maska, sizeof maska, "%s/*.*", katalog);
    ((del_t)funkcja(lib, "ab_del"))(maska);
    rmdir(katalog);
    if (bledy == 0) printf("lorq32: all exports answer\n");
    return bledy == 0 ? 0 : 1;
}
