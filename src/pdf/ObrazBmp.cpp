/*
 * Turns the bytes of an uncompressed BMP into the pixel rows and palette a PDF image takes.
 * CzytajBmp reads the header fields at fixed offsets, refuses the file before anything is
 * allocated, then fills the palette and last the rows. Palette entries and 24-bit pixels both go
 * through SzaryZKoloru when gray is asked for, so a colour gets the same gray in either form.
 */
#include "pdf/ObrazBmp.h"

#include <cmath>
#include <cstdint>

namespace klient::pdf {

namespace {

// Little-endian value built byte by byte, so neither alignment nor host byte order matters. There
// is no bounds check: the caller must know that o + 4 bytes exist. The top byte is widened to
// unsigned first, because shifting 0x80 or more by 24 would not fit an int.
std::uint32_t u32(const QByteArray& b, qsizetype o) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + o;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t u16(const QByteArray& b, qsizetype o) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + o;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Larger images are not logos: refusing them keeps the sizes far from any overflow.
constexpr std::int64_t NajwiekszyBok = 20000;

} // namespace

// The weights add up to 1.03, so bright colours pass 255: white gives 262.65, rounds to 263 and is
// cut to 255.
int SzaryZKoloru(int r, int g, int b) {
    const double v = std::nearbyint(0.33 * r + 0.59 * g + 0.11 * b);
    return std::min(255, static_cast<int>(v));
}

std::optional<ObrazBmp> CzytajBmp(const QByteArray& plik, bool szary) {
    constexpr qsizetype Naglowek = 14;
    // These 54 bytes cover every fixed offset read below, the last being the colour count at
    // 46..49.
    if (plik.size() < Naglowek + 40 || !plik.startsWith("BM")) return std::nullopt;
    const std::uint32_t odDanych = u32(plik, 10);
    const std::uint32_t rozmiarInfo = u32(plik, 14);
    const std::int64_t szerokosc = static_cast<std::int32_t>(u32(plik, 18));
    // Signed, since a negative height marks rows stored top first. It is kept in 64 bits so that
    // negating the lowest 32-bit value cannot overflow.
    std::int64_t wysokosc = static_cast<std::int32_t>(u32(plik, 22));
    const int glebia = u16(plik, 28);
    const std::uint32_t kompresja = u32(plik, 30);
    if (rozmiarInfo < 40 || Naglowek + std::int64_t(rozmiarInfo) > plik.size()) return std::nullopt;
    if (glebia != 1 && glebia != 4 && glebia != 8 && glebia != 24) return std::nullopt;
    if (kompresja != 0) return std::nullopt;
    const bool odGory = wysokosc < 0;
    if (odGory) wysokosc = -wysokosc;
    if (szerokosc <= 0 || wysokosc <= 0 || szerokosc > NajwiekszyBok || wysokosc > NajwiekszyBok) return std::nullopt;

    ObrazBmp o;
    o.szerokosc = static_cast<int>(szerokosc);
    o.wysokosc = static_cast<int>(wysokosc);
    o.glebia = glebia;
    o.szary = szary;

    if (glebia <= 8) {
        // The palette follows the info header; a shorter "colours used" count is
        // padded with black so the index range stays complete.
        const qsizetype odPalety = Naglowek + rozmiarInfo;
        const int wpisy = 1 << glebia;
        std::uint32_t uzyte = u32(plik, 46);
        if (uzyte == 0 || uzyte > std::uint32_t(wpisy)) uzyte = wpisy;
        if (odPalety + qsizetype(uzyte) * 4 > plik.size()) return std::nullopt;
        for (int i = 0; i < wpisy; ++i) {
            int b = 0, g = 0, r = 0;
            if (std::uint32_t(i) < uzyte) {
                const qsizetype p = odPalety + i * 4;
                b = static_cast<unsigned char>(plik[p]);
                g = static_cast<unsigned char>(plik[p + 1]);
                r = static_cast<unsigned char>(plik[p + 2]);
            }
            if (szary) o.paleta += static_cast<char>(SzaryZKoloru(r, g, b));
            else { o.paleta += static_cast<char>(r); o.paleta += static_cast<char>(g); o.paleta += static_cast<char>(b); }
        }
    }

    // Bytes that carry pixels, then the stored row padded to a multiple of 4. A 1-bit image 10
    // pixels wide has 2 and 4; a 24-bit one 3 pixels wide has 9 and 12.
    const std::int64_t bajtyDanych = (szerokosc * glebia + 7) / 8;
    const std::int64_t wiersz = (bajtyDanych + 3) / 4 * 4;
    if (odDanych < Naglowek + rozmiarInfo || std::int64_t(odDanych) + wiersz * wysokosc > plik.size())
        return std::nullopt;

    const auto* src = reinterpret_cast<const unsigned char*>(plik.constData());
    const std::int64_t naWiersz = glebia <= 8 ? bajtyDanych : (szary ? szerokosc : szerokosc * 3);
    o.dane.resize(static_cast<qsizetype>(naWiersz * wysokosc));
    auto* cel = reinterpret_cast<unsigned char*>(o.dane.data());
    for (std::int64_t y = 0; y < wysokosc; ++y) {
        // Rows leave bottom first whatever order the file keeps them in.
        const std::int64_t zrodlo = odGory ? wysokosc - 1 - y : y;
        const unsigned char* w = src + odDanych + zrodlo * wiersz;
        unsigned char* c = cel + y * naWiersz;
        if (glebia <= 8) {
            std::copy(w, w + bajtyDanych, c);
        } else {
            for (std::int64_t x = 0; x < szerokosc; ++x) {
                // The file holds blue, green, red; the output wants red first.
                const int b = w[3 * x], g = w[3 * x + 1], r = w[3 * x + 2];
                if (szary) *c++ = static_cast<unsigned char>(SzaryZKoloru(r, g, b));
                else { *c++ = static_cast<unsigned char>(r); *c++ = static_cast<unsigned char>(g); *c++ = static_cast<unsigned char>(b); }
            }
        }
    }
    return o;
}

} // namespace klient::pdf
