// The enciphered package: a MAC of the plain data, DES-CBC under a fresh package key,
// the MAC signed with the sender's private key, and the package key enciphered
// under the receiver's modulus. Files are worked on in one static work area.
#include "Des.h"
#include "Klucze.h"
#include "Kody.h"
#include "Rsa.h"
#include "Stale.h"
#include "System.h"
#include "lorq32.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lorq32::pakiet {
namespace {

constexpr std::int32_t kTrybKto = -999;   // deszyfruj: only the sender's key number
constexpr std::size_t kZapasObszaru = 500;

alignas(64) std::uint8_t obszar[kRozmiarObszaru];
std::mutex blokadaObszaru;

std::uint32_t slowo32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t slowo16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void wpisz32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A number as a block of k words, and back.
void doBloku(std::uint8_t* p, int k, const std::int32_t* liczba) {
    for (int i = 0; i < k; ++i) {
        p[2 * i] = static_cast<std::uint8_t>(liczba[i]);
        p[2 * i + 1] = static_cast<std::uint8_t>(liczba[i] >> 8);
    }
}
void zBloku(const std::uint8_t* p, int k, std::int32_t* liczba) {
    for (int i = 0; i < rsa::kKomorki; ++i) liczba[i] = i < k ? slowo16(p + 2 * i) : 0;
}

// The MAC number of the first `dlugosc` bytes: only the bytes at even offsets enter it.
void liczmak(const std::uint8_t* dane, std::size_t dlugosc, std::int32_t* mak) {
    std::array<std::uint8_t, 16> v = kWektorMac;
    const std::size_t bloki = (dlugosc / 2 + 15) / 16;
    std::uint8_t w[16];
    for (std::size_t b = 0; b < bloki; ++b) {
        const std::size_t poczatek = 32 * b;
        if (poczatek + 32 <= dlugosc) {
            for (int j = 0; j < 16; ++j) w[j] = dane[poczatek + 2 * j];
        } else {
            for (int j = 0; j < 16; ++j) w[j] = poczatek + 2 * j < dlugosc ? dane[poczatek + 2 * j] : 0;
        }
        for (int j = 0; j < 15; ++j) v[j] = v[j + 1] ^ w[j];
        v[15] = v[0] ^ w[15];
    }
    std::memset(mak, 0, sizeof(std::int32_t) * rsa::kKomorki);
    mak[0] = 16;
    for (int j = 1; j < 16; ++j) mak[j] = v[j];
}

// Eight bytes from 0 to 254 each, drawn again while DES calls the key weak.
bool losujKlucz(des::Klucz& klucz) {
    do {
        for (auto& b : klucz) {
            do {
                if (!losoweBajty(&b, 1)) return false;
            } while (b == 255);
        }
    } while (des::slaby(klucz.data()));
    return true;
}

std::int32_t szyfrujPlik(const std::int32_t* n, const std::int32_t* d, const std::int32_t* nOdbiorcy, const char* plik,
                         std::int32_t numer) {
    std::lock_guard<std::mutex> l(blokadaObszaru);
    rsa::rinit();
    if (rsa::cyfry(n) < 0) return kod::DlugoscN;
    if (rsa::cyfry(d) < 0) return kod::DlugoscD;
    if (rsa::cyfry(nOdbiorcy) < 0) return kod::DlugoscNb;
    const int k = klucze::rozmiarBloku(std::max(n[0], nOdbiorcy[0]));

    if (!plik) return kod::Plik;
    Deskryptor f{::open(plik, O_RDWR | O_CLOEXEC)};
    if (f.fd < 0) return kod::Plik;
    const long long dl = dlugoscPliku(f.fd);
    if (dl < 0) return kod::Plik;
    const std::size_t dlugosc = static_cast<std::size_t>(dl);
    const std::size_t r = (dlugosc + 7) / 8 * 8;
    // The plain data and the package it becomes must both fit the work area.
    if (dlugosc + kZapasObszaru > kRozmiarObszaru || 8 + r + 4 * std::size_t(k) > kRozmiarObszaru) return kod::Plik;
    std::memset(obszar, 0, dlugosc + kZapasObszaru);
    if (czytajDokladnie(f.fd, obszar, dlugosc) != dl) return kod::Plik;
    f.zamknij();

    std::int32_t mak[rsa::kKomorki];
    liczmak(obszar, dlugosc, mak);

    des::Klucz klucz;
    if (!losujKlucz(klucz)) return kod::Plik;
    {
        des::Kontekst ctx(klucz);
        ctx.init(klucz);
        if (!ctx.cbc(obszar, r, true)) return kod::Plik;
    }
    std::memmove(obszar + 8, obszar, r);
    wpisz32(obszar, static_cast<std::uint32_t>(dlugosc));
    wpisz32(obszar + 4, static_cast<std::uint32_t>(r));

    std::int32_t podpis[rsa::kKomorki] = {};
    if (rsa::mn(podpis, mak, d, n, &rsa::zwroc_zero) != rsa::kOk) return kod::DlugoscN;
    doBloku(obszar + 8 + r, k, podpis);

    std::int32_t wiadomosc[rsa::kKomorki] = {}, e[rsa::kKomorki], zaszyfrowana[rsa::kKomorki] = {};
    wiadomosc[0] = 16;
    for (int i = 0; i < 8; ++i) wiadomosc[1 + i] = klucz[i];
    wiadomosc[9] = numer & 0xFFFF;
    OPENSSL_cleanse(klucz.data(), klucz.size());
    rsa::wykladnikPubliczny(e);
    const std::int32_t wynik = rsa::mn(zaszyfrowana, wiadomosc, e, nOdbiorcy, &rsa::zwroc_zero);
    OPENSSL_cleanse(wiadomosc, sizeof wiadomosc);
    if (wynik != rsa::kOk) return kod::DlugoscNb;
    doBloku(obszar + 8 + r + 2 * k, k, zaszyfrowana);

    // The plain file stays until the package is complete on disk.
    return zastapPlik(plik, obszar, 8 + r + 4 * std::size_t(k), 0644) ? 1 : kod::Plik;
}

std::int32_t deszyfrujPlik(const std::int32_t* n, const std::int32_t* d, const std::int32_t* nNadawcy,
                           const char* plik, std::int32_t tryb) {
    std::unique_lock<std::mutex> l(blokadaObszaru);
    rsa::rinit();
    if (!plik) return kod::Plik;
    Deskryptor f{::open(plik, O_RDWR | O_CLOEXEC)};
    if (f.fd < 0) return kod::Plik;
    if (rsa::cyfry(d) < 0) return kod::DlugoscD;
    if (rsa::cyfry(n) < 0) return kod::DlugoscN;
    if (rsa::cyfry(nNadawcy) < 0) return kod::DlugoscNb;

    const long long dl = dlugoscPliku(f.fd);
    if (dl < 0) return kod::Plik;
    const std::size_t rozmiar = static_cast<std::size_t>(dl);
    if (rozmiar > kRozmiarObszaru) return kod::Pakiet;
    if (czytajDokladnie(f.fd, obszar, rozmiar) != dl) return kod::Plik;
    f.zamknij();

    // Every length in the header must fit the file before anything is read through it.
    if (rozmiar < 8) return kod::Pakiet;
    const std::size_t dlugosc = slowo32(obszar), r = slowo32(obszar + 4);
    if (r % 8 != 0 || r < dlugosc || r - dlugosc >= 8 || 8 + r + 2 > rozmiar) return kod::Pakiet;
    const int cyfryPodpisu = slowo16(obszar + 8 + r);
    if (cyfryPodpisu > rsa::kMaksCyfr) return kod::BlokPodpisu;
    const int k = klucze::rozmiarBloku(cyfryPodpisu);
    if (8 + r + 4 * std::size_t(k) > rozmiar) return kod::Pakiet;
    const std::uint8_t* blokKlucza = obszar + 8 + r + 2 * k;
    if (slowo16(blokKlucza) > k - 1) return kod::KluczDes;

    std::int32_t zaszyfrowana[rsa::kKomorki], wiadomosc[rsa::kKomorki] = {};
    zBloku(blokKlucza, k, zaszyfrowana);
    if (rsa::mn(wiadomosc, zaszyfrowana, d, n, &rsa::zwroc_zero) != rsa::kOk) return kod::DlugoscN;
    if (tryb == kTrybKto) return wiadomosc[9];

    des::Klucz klucz;
    for (int i = 0; i < 8; ++i) klucz[i] = static_cast<std::uint8_t>(wiadomosc[1 + i]);
    OPENSSL_cleanse(wiadomosc, sizeof wiadomosc);
    std::int32_t podpis[rsa::kKomorki];
    zBloku(obszar + 8 + r, k, podpis);

    std::memmove(obszar, obszar + 8, r);
    {
        des::Kontekst ctx(klucz);
        ctx.init(klucz);
        OPENSSL_cleanse(klucz.data(), klucz.size());
        if (!ctx.cbc(obszar, r, false)) return kod::Plik;
    }
    std::int32_t mak[rsa::kKomorki], sprawdzenie[rsa::kKomorki] = {}, e[rsa::kKomorki];
    liczmak(obszar, dlugosc, mak);
    rsa::wykladnikPubliczny(e);
    if (rsa::mn(sprawdzenie, podpis, e, nNadawcy, &rsa::zwroc_zero) != rsa::kOk) return kod::DlugoscNb;

    if (!std::equal(mak, mak + 16, sprawdzenie)) {
        // A package that fails its signature is not kept: it has to be asked for again.
        ::unlink(plik);
        return kod::Podpis;
    }
    // The package stays until its plain data is complete on disk.
    if (!zastapPlik(plik, obszar, dlugosc, 0644)) return kod::Plik;
    l.unlock();
    pauza(kPauzaPoDeszyfrowaniu);
    return 0;
}

// Reads the key file under the PIN and hands its numbers and key number on.
template <typename Praca>
std::int32_t zPlikiemKlucza(const char* plikKlucza, const char* pin, Praca praca) {
    std::int32_t n[rsa::kKomorki], d[rsa::kKomorki], nb[rsa::kKomorki];
    const std::int32_t numer = klucze::czytaj(plikKlucza, pin, n, d, nb, false, klucze::Sprawdzenie::Wszystko);
    const std::int32_t wynik = numer < 0 ? numer : praca(n, d, nb, numer);
    OPENSSL_cleanse(d, sizeof d);
    return wynik;
}

} // namespace
} // namespace lorq32::pakiet

using namespace lorq32;

extern "C" {

int32_t szyfruj(const int32_t* n, const int32_t* d, const int32_t* nOdbiorcy, const char* plik, int32_t numer) {
    return pakiet::szyfrujPlik(n, d, nOdbiorcy, plik, numer);
}

int32_t deszyfruj(const int32_t* n, const int32_t* d, const int32_t* nNadawcy, const char* plik, int32_t tryb) {
    return pakiet::deszyfrujPlik(n, d, nNadawcy, plik, tryb);
}

int32_t deszyf_kto(const char* plik, const int32_t* n, const int32_t* d) {
    return pakiet::deszyfrujPlik(n, d, n, plik, pakiet::kTrybKto);
}

int32_t VBSzyfruj(const char* plik, const char* plikKlucza, const char* pin) {
    auto praca = [&](const int32_t* n, const int32_t* d, const int32_t* nb, int32_t numer) {
        return pakiet::szyfrujPlik(n, d, nb, plik, numer);
    };
    return pakiet::zPlikiemKlucza(plikKlucza, pin, praca);
}

int32_t VBDeSzyfruj(const char* plik, const char* plikKlucza, const char* pin) {
    auto praca = [&](const int32_t* n, const int32_t* d, const int32_t* nb, int32_t numer) {
        return pakiet::deszyfrujPlik(n, d, nb, plik, numer);
    };
    return pakiet::zPlikiemKlucza(plikKlucza, pin, praca);
}

} // extern "C"
