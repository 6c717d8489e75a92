/*
 * Reads, builds and replaces RSA key files whose body is enciphered under a PIN, and handles the
 * plain public part that goes with them. A number travels as an array of 32-bit cells, with its
 * digit count in cell 0 and one 16-bit digit in each cell after it. czytaj turns a file into the
 * numbers n, d and nb, and zbuduj does the reverse. rsaklienta2 joins the two: it reads the old
 * file, keeps nb, generates a new n and d, and replaces both files only after both have been
 * written. Negative results of czytaj are error codes, while a successful read returns the key
 * number.
 */
#include "Klucze.h"

#include "Des.h"
#include "Kody.h"
#include "Rsa.h"
#include "Stale.h"
#include "System.h"
#include "lorq32.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lorq32::klucze {
namespace {

constexpr long long kNajdluzszaKrotka = 450;   // a longer file has the long form
// Three blocks of 65 words, four marker words and the key number take 200 words; one more word
// ends the body.
constexpr int kSlowaKrotkiej = 201;
constexpr int kNajwiekszyBlok = rsa::kKomorki; // the caller's arrays hold 129 cells
constexpr int kNajwiecejSlow = 4 * kNajwiekszyBlok;
constexpr int kDlugoscNumeru = 30;             // key number text in the public part

// Key file bodies are enciphered in ECB over the 8-byte blocks that start before byte 2W - 9.
std::size_t bajtySzyfrowane(std::size_t slowa) {
    const std::size_t bajty = 2 * slowa;
    // For the 201-word body, 402 bytes give (402 - 9 + 7) / 8 * 8 = 400, so the last two bytes
    // stay unenciphered. The result is at least two bytes below the body size, so the cipher never
    // runs past the end. The test for 9 keeps the unsigned subtraction from wrapping.
    return bajty > 9 ? (bajty - 9 + 7) / 8 * 8 : 0;
}

void szyfrujCialo(std::vector<std::uint8_t>& cialo, const char* pin, bool szyfrowanie) {
    // des_start and des_init on the same key string.
    des::Kontekst k(des::kluczZNapisu(pin));
    k.init(des::kluczZNapisu(pin));
    k.ecb(cialo.data(), bajtySzyfrowane(cialo.size() / 2), szyfrowanie);
}

// Words are stored low byte first, whatever the machine: the bytes 0x34 0x12 read as 0x1234.
std::uint16_t slowo(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void wpiszSlowo(std::uint8_t* p, std::uint32_t v) {
    // Only the low 16 bits are stored.
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Cells 0..blok-1 from the words at `od`, the rest of the 129 cells zero.
void zBloku(const std::uint8_t* cialo, int od, int blok, std::int32_t* liczba) {
    for (int i = 0; i < rsa::kKomorki; ++i) liczba[i] = i < blok ? slowo(cialo + 2 * (od + i)) : 0;
}

// The number as a block of `blok` words at word `od`: count and digits, zero after them.
void doBloku(std::uint8_t* cialo, int od, int blok, const std::int32_t* liczba) {
    const int c = liczba[0];
    for (int i = 0; i < blok; ++i) wpiszSlowo(cialo + 2 * (od + i), i <= c ? static_cast<std::uint32_t>(liczba[i]) : 0);
}

} // namespace

std::int32_t czytaj(const char* plik, const char* pin, std::int32_t* n, std::int32_t* d, std::int32_t* nb,
                    bool doZapisu, Sprawdzenie sprawdzenie) {
    if (!plik || !n || !d || !nb) return kod::OtwarcieKlucza;
    // Never waits: a named pipe or a device in the key's place reads short at once (the
    // flag changes nothing for a regular file).
    Deskryptor f{::open(plik, (doZapisu ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return kod::OtwarcieKlucza;
    const long long dlugosc = dlugoscPliku(f.fd);
    if (dlugosc < 0) return kod::KluczZaKrotki;

    // The short form has no header, so its sizes are fixed. The long form starts with two
    // unenciphered words, the block size and the body size.
    int blok = 65, slowa = kSlowaKrotkiej;
    if (dlugosc > kNajdluzszaKrotka) {
        std::uint8_t naglowek[4];
        if (czytajDokladnie(f.fd, naglowek, 4) != 4) return kod::KluczZaKrotki;
        blok = slowo(naglowek);
        slowa = slowo(naglowek + 2);
        // The three numbers must lie inside the body, and each must fit the caller's 129 cells.
        if (blok < 2 || blok > kNajwiekszyBlok || slowa < 3 * blok + 5 || slowa > kNajwiecejSlow)
            return kod::KluczZaKrotki;
    }
    std::vector<std::uint8_t> cialo(2 * static_cast<std::size_t>(slowa));
    if (czytajDokladnie(f.fd, cialo.data(), cialo.size()) != static_cast<long long>(cialo.size()))
        return kod::KluczZaKrotki;

    szyfrujCialo(cialo, pin, false);
    // Word layout of the body: d at 0, the marker at blok, the key number at blok + 4, n at blok +
    // 5 and nb at 2 * blok + 5. With blok 65 these start at words 0, 65, 69, 70 and 135. zbuduj
    // must write the same places.
    zBloku(cialo.data(), 0, blok, d);
    zBloku(cialo.data(), blok + 5, blok, n);
    zBloku(cialo.data(), 2 * blok + 5, blok, nb);
    bool znacznik = true;
    // The marker is enciphered along with the numbers, so a wrong PIN shows up as marker words
    // that don't match.
    for (int i = 0; i < 4; ++i) znacznik = znacznik && slowo(cialo.data() + 2 * (blok + i)) == kZnacznikPin[i];
    const std::int32_t numer = slowo(cialo.data() + 2 * (blok + 4));
    // The numbers are already in the caller's arrays, so the deciphered body is wiped before any
    // of the returns below. The arrays are filled even when the result is an error code.
    OPENSSL_cleanse(cialo.data(), cialo.size());

    if (!znacznik) return kod::ZlyPin;
    if (sprawdzenie == Sprawdzenie::Wszystko) {
        // Cell 0 holds the count, which leaves blok - 1 cells for digits: at most 64 in a block of
        // 65. TylkoBank skips d and n because its caller, rsaklienta2, replaces both.
        if (d[0] > blok - 1) return kod::DlugoscD;
        if (n[0] > blok - 1) return kod::DlugoscN;
    }
    if (nb[0] > blok - 1) return kod::DlugoscNb;
    return numer;
}

std::vector<std::uint8_t> zbuduj(const std::int32_t* n, const std::int32_t* d, const std::int32_t* nb, const char* pin,
                                 std::int32_t numer, std::int32_t& kod) {
    kod = 0;
    const int cd = rsa::cyfry(d), cn = rsa::cyfry(n), cnb = rsa::cyfry(nb);
    // Before :: the name kod means the namespace, although the parameter of the same name hides it
    // elsewhere in this function.
    if (cd < 0) kod = kod::DlugoscD;
    else if (cn < 0) kod = kod::DlugoscN;
    else if (cnb < 0) kod = kod::DlugoscNb;
    if (kod) return {};

    // The longest of the three numbers sets one block size for all. Size 65 selects the short
    // form; a block of 129 would give 516 words, so 1032 bytes and a 4-byte header.
    const int blok = rozmiarBloku(std::max({cd, cn, cnb}));
    const int slowa = blok == 65 ? kSlowaKrotkiej : 4 * blok;
    std::vector<std::uint8_t> cialo(2 * static_cast<std::size_t>(slowa), 0);
    doBloku(cialo.data(), 0, blok, d);
    for (int i = 0; i < 4; ++i) wpiszSlowo(cialo.data() + 2 * (blok + i), kZnacznikPin[i]);
    // The number has one word, so czytaj returns it as 0 to 65535, which can't be mistaken for a
    // negative error code.
    wpiszSlowo(cialo.data() + 2 * (blok + 4), static_cast<std::uint32_t>(numer));
    doBloku(cialo.data(), blok + 5, blok, n);
    doBloku(cialo.data(), 2 * blok + 5, blok, nb);
    szyfrujCialo(cialo, pin, true);

    // The header is added after enciphering and stays readable, since czytaj needs the sizes
    // before it can decipher the body.
    if (blok == 65) return cialo;
    std::vector<std::uint8_t> plik(4 + cialo.size());
    wpiszSlowo(plik.data(), static_cast<std::uint32_t>(blok));
    wpiszSlowo(plik.data() + 2, static_cast<std::uint32_t>(slowa));
    std::memcpy(plik.data() + 4, cialo.data(), cialo.size());
    return plik;
}

std::vector<std::uint8_t> czescPubliczna(const std::int32_t* n, std::int32_t numer) {
    const int blok = rozmiarBloku(rsa::cyfry(n));
    std::vector<std::uint8_t> plik(2 * static_cast<std::size_t>(blok) + kDlugoscNumeru, 0);
    doBloku(plik.data(), 0, blok, n);
    char tekst[kDlugoscNumeru];
    // An int takes at most 11 characters, so the text fits its 30 bytes, and the zeros after it
    // remain. With a block of 65 the part is 130 + 30 = 160 bytes.
    std::snprintf(tekst, sizeof tekst, "%d", static_cast<int>(numer));
    std::memcpy(plik.data() + 2 * blok, tekst, std::strlen(tekst));
    return plik;
}

} // namespace lorq32::klucze

using namespace lorq32;

extern "C" {

int32_t plik2rsa(int32_t* n, int32_t* d, int32_t* nb, const char* pin, int32_t, const char* plik) {
    return klucze::czytaj(plik, pin, n, d, nb, false, klucze::Sprawdzenie::Wszystko);
}

int32_t rsa2plik(const int32_t* n, const int32_t* d, const int32_t* nb, const char* pin, int32_t numer,
                 const char* plik) {
    if (!plik) return kod::TworzenieKlucza;
    int32_t wynik;
    // On an error code the returned vector is empty, so wynik must be tested before the bytes are
    // used.
    std::vector<std::uint8_t> bajty = klucze::zbuduj(n, d, nb, pin, numer, wynik);
    if (wynik) return wynik;
    // The old file stays until the new one is complete on disk.
    return zastapPlik(plik, bajty.data(), bajty.size(), 0600) ? 1 : kod::TworzenieKlucza;
}

int32_t dyskietka2(int32_t* n, const char* plik) {
    if (!n || !plik) return 0;
    const int fd = ::open(plik, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        pokazKomunikat("Nie można otworzyć pliku", plik);
        return 0;
    }
    // Room for the largest block and the number text: 2 * 129 + 30 = 288 bytes. Whatever the file
    // doesn't supply stays zero.
    std::vector<std::uint8_t> bajty(2 * rsa::kKomorki + 30, 0);
    const long long przeczytane = czytajDokladnie(fd, bajty.data(), bajty.size());
    ::close(fd);
    // Cleared before the checks, so every error return below leaves n as zero.
    std::memset(n, 0, sizeof(int32_t) * rsa::kKomorki);
    if (przeczytane < 2) return kod::KluczZaKrotki;
    const int c = bajty[0] | bajty[1] << 8;
    if (c > rsa::kMaksCyfr) return kod::KluczZaKrotki;
    const int blok = klucze::rozmiarBloku(c);
    // Only the number's block has to be complete. If the text after it is missing, the zeroed
    // buffer makes the key number 0.
    if (przeczytane < 2LL * blok) return kod::KluczZaKrotki;
    for (int i = 0; i < blok; ++i) n[i] = bajty[2 * i] | bajty[2 * i + 1] << 8;
    // The key number: leading decimal digits, after blanks and a sign.
    char tekst[31] = {};
    // The 31st byte stays zero and ends the string for strtol, even when the text fills all 30
    // bytes.
    std::memcpy(tekst, bajty.data() + 2 * blok, 30);
    const long v = std::strtol(tekst, nullptr, 10);
    // Where long is wider than int32_t, larger values are held at the int limits instead of being
    // cut to their low bits.
    return static_cast<int32_t>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

int32_t dyskietka(int32_t* n) { return dyskietka2(n, kPlikPublicznyDyskietki); }

int32_t rsaklienta2(const char* starePin, const char* nowePin, int32_t numer, const char* plikKlucza, int32_t bity,
                    const char* plikPubliczny) {
    int32_t n[rsa::kKomorki], d[rsa::kKomorki], nb[rsa::kKomorki];
    const int32_t odczyt = klucze::czytaj(plikKlucza, starePin, n, d, nb, true, klucze::Sprawdzenie::TylkoBank);
    // The old private number isn't needed for the new key, so it is wiped at once, even after a
    // failed read.
    OPENSSL_cleanse(d, sizeof d);
    if (odczyt < 0) return odczyt;

    int32_t e[rsa::kKomorki], rozmiary[7];
    rsa::wykladnikPubliczny(e);
    rsa::rozmiaryKlucza(bity, rozmiary);
    // Up to here the files have only been read, so a failed generation leaves the old key and
    // public part in place.
    if (rsa::rkey(e, n, d, nullptr, nullptr, bity, rozmiary, &rsa::zwroc_zero, &rsa::losuj) != rsa::kOk)
        return kod::Generacja;

    int32_t wynik;
    // The new n and d are joined with the bank's number from the old file and enciphered under the
    // new PIN.
    std::vector<std::uint8_t> klucz = klucze::zbuduj(n, d, nb, nowePin, numer, wynik);
    OPENSSL_cleanse(d, sizeof d);
    if (wynik) return wynik;
    const std::vector<std::uint8_t> czesc = klucze::czescPubliczna(n, numer);

    // Both new files are written in full beside the old ones before either replaces its
    // predecessor, so the only private key is never lost to a failed write.
    int32_t kodWyniku = 1;
    if (!plikPubliczny) {
        kodWyniku = kod::TworzenieCzesci;
    } else {
        // The public part may be read by other users (0644); the key file is for its owner alone
        // (0600).
        PlikZastepczy nowaCzesc(plikPubliczny, 0644);
        if (!nowaCzesc.zapisz(czesc.data(), czesc.size())) {
            kodWyniku = kod::TworzenieCzesci;
        } else {
            PlikZastepczy nowyKlucz(plikKlucza, 0600);
            // The private key is replaced last: if writing either file or replacing the public
            // part fails, the chain stops before the old key is touched.
            if (!nowyKlucz.zapisz(klucz.data(), klucz.size())) kodWyniku = kod::TworzenieKlucza;
            else if (!nowaCzesc.zatwierdz()) kodWyniku = kod::TworzenieCzesci;
            else if (!nowyKlucz.zatwierdz()) kodWyniku = kod::TworzenieKlucza;
        }
    }
    OPENSSL_cleanse(klucz.data(), klucz.size());
    return kodWyniku;
}

int32_t rsaklienta(const char* starePin, const char* nowePin, int32_t numer, const char* plikKlucza, int32_t bity) {
    return rsaklienta2(starePin, nowePin, numer, plikKlucza, bity, kPlikPublicznyDyskietki);
}

} // extern "C"
