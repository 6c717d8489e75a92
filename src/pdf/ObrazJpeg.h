#pragma once
// Reading the header of a JPEG file for a DCTDecode image: pixel size, colour space,
// and the JFIF density unit. The file is not decoded; its bytes go into the PDF as
// they are. Segments are walked by their lengths up to the start of the scan, and
// every length is checked against the file before it is followed.
#include <QByteArray>
#include <QString>

namespace klient::pdf {

struct ObrazJpeg {
    enum class Wynik { Dobry, ZaMaly, ZleZnaczniki, ZlaRozdzielczosc };
    Wynik wynik = Wynik::ZaMaly;
    int szerokosc = 0;
    int wysokosc = 0;
    int skladowe = 0;              // 1 gray, 3 RGB, 4 CMYK
    QString przestrzen;            // "DeviceGray", "DeviceRGB", "DeviceCMYK"; "" for other counts
    int bityNaSkladowa = 8;
    int jednostkaGestosci = -1;    // JFIF density unit, -1 without a JFIF segment
    QString jednostka;             // "Dots", "Dots/inch (DPI)", "Dots/cm" or ""
    QByteArray dane;               // the whole file
};

// The smallest file taken for a JPEG image.
inline constexpr qsizetype NajmniejszyJpeg = 250;

// Reads the bytes of a file. A file is refused (wynik other than Dobry) when it is
// shorter than NajmniejszyJpeg, lacks FF D8 at the start or FF D9 at the end, has a
// segment running past the end or no frame header before the scan (ZleZnaczniki), or
// a JFIF density unit other than 0, 1, 2.
ObrazJpeg CzytajJpeg(const QByteArray& plik);

} // namespace klient::pdf
