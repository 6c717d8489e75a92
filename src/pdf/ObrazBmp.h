#pragma once
// Reading uncompressed BMP files into what a PDF image needs: the pixel rows, bottom
// row first, and the palette. Every header value is checked against the file before
// it is used; a file that does not hold what its header says is refused.
#include <QByteArray>
#include <QString>
#include <optional>

namespace klient::pdf {

struct ObrazBmp {
    QByteArray dane;     // rows bottom first without padding: RGB or gray bytes (24-bit), index bytes (1, 4, 8)
    QByteArray paleta;   // depths 1, 4, 8: 2^depth entries of RGB (colour) or one gray byte
    int szerokosc = 0;
    int wysokosc = 0;
    int glebia = 0;      // bits per pixel: 1, 4, 8 or 24
    bool szary = false;  // DeviceGray rather than DeviceRGB
};

// Gray value of a colour: 0.33 R + 0.59 G + 0.11 B, nearest integer (a half to even), at most 255.
int SzaryZKoloru(int r, int g, int b);

// The image of the file's bytes, or nothing when they are not a BMP this reader takes:
// signature "BM", a 40-byte or later info header, a width and height above 0 (rows may be
// stored top first), 1, 4, 8 or 24 bits per pixel, no compression, and the palette and
// every row inside the file.
std::optional<ObrazBmp> CzytajBmp(const QByteArray& plik, bool szary);

} // namespace klient::pdf
