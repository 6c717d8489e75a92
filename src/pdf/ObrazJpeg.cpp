/*
 * Walks the marker segments of a JPEG from the start marker to the start of scan, collecting the
 * size, component count and density unit on the way. CzytajJpeg sets the refusal result early and
 * changes it to Dobry only at the scan, so a plain return anywhere in between refuses the file.
 * Fields read before a refusal stay filled, but dane is set only on success.
 */
#include "pdf/ObrazJpeg.h"

namespace klient::pdf {

namespace {

int bajt(const QByteArray& b, qsizetype o) { return static_cast<unsigned char>(b[o]); }
// JPEG lengths and sizes are big-endian: 01 2C reads as 300.
int slowo(const QByteArray& b, qsizetype o) { return bajt(b, o) * 256 + bajt(b, o + 1); }

bool naglowekRamki(int m) {
    // Huffman-coded frames; C4 (tables) and C8 (reserved) are not frames. Arithmetic-coded
    // frames (C9-CB, CD-CF) give no size a reader could rely on here.
    return m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC3 || m == 0xC5 || m == 0xC6 || m == 0xC7;
}

} // namespace

ObrazJpeg CzytajJpeg(const QByteArray& plik) {
    ObrazJpeg o;
    const qsizetype n = plik.size();
    if (n < NajmniejszyJpeg) { o.wynik = ObrazJpeg::Wynik::ZaMaly; return o; }
    o.wynik = ObrazJpeg::Wynik::ZleZnaczniki;
    if (bajt(plik, 0) != 0xFF || bajt(plik, 1) != 0xD8 || bajt(plik, n - 2) != 0xFF || bajt(plik, n - 1) != 0xD9)
        return o;

    bool ramka = false;
    qsizetype p = 2;
    while (true) {
        if (p + 1 >= n || bajt(plik, p) != 0xFF) return o;
        while (p + 1 < n && bajt(plik, p + 1) == 0xFF) ++p;          // fill bytes
        if (p + 1 >= n) return o;
        const int m = bajt(plik, p + 1);
        if (m == 0xD9) return o;                                      // end before any scan
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { p += 2; continue; }   // markers without length
        if (p + 4 > n) return o;
        // The length counts its own two bytes but not the marker, so less than 2 is impossible.
        const int dlugosc = slowo(plik, p + 2);
        if (dlugosc < 2 || p + 2 + dlugosc > n) return o;
        // The identifier is five bytes with its closing zero. A length of 10 is the least that
        // keeps the unit at p + 11 inside the segment.
        if (m == 0xE0 && dlugosc >= 10 && plik.mid(p + 4, 5) == QByteArray("JFIF", 5)) {
            o.jednostkaGestosci = bajt(plik, p + 11);
            switch (o.jednostkaGestosci) {
            case 0: o.jednostka = QStringLiteral("Dots"); break;
            case 1: o.jednostka = QStringLiteral("Dots/inch (DPI)"); break;
            case 2: o.jednostka = QStringLiteral("Dots/cm"); break;
            default: o.wynik = ObrazJpeg::Wynik::ZlaRozdzielczosc; return o;
            }
        } else if (naglowekRamki(m)) {
            // Eight bytes reach just past the component count at p + 9.
            if (dlugosc < 8) return o;
            o.wysokosc = slowo(plik, p + 5);
            o.szerokosc = slowo(plik, p + 7);
            o.skladowe = bajt(plik, p + 9);
            switch (o.skladowe) {
            case 1: o.przestrzen = QStringLiteral("DeviceGray"); break;
            case 3: o.przestrzen = QStringLiteral("DeviceRGB"); break;
            case 4: o.przestrzen = QStringLiteral("DeviceCMYK"); break;
            default: o.przestrzen.clear(); break;
            }
            ramka = true;
        } else if (m == 0xDA) {
            // Start of scan: the header is over.
            if (!ramka || o.szerokosc <= 0 || o.wysokosc <= 0 || o.przestrzen.isEmpty()) return o;
            o.dane = plik;
            o.wynik = ObrazJpeg::Wynik::Dobry;
            return o;
        }
        // Skips the two marker bytes and the segment: a length of 16 advances by 18.
        p += 2 + dlugosc;
    }
}

} // namespace klient::pdf
