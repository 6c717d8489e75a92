// zrkPDF: JPEG images.
#include "pdf/zrkPDF.h"

#include "pdf/PdfTekst.h"

#include <QFile>

namespace klient::pdf {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

// Judges the path by its text alone and never opens the file. The dot may stand anywhere in the
// path, and the ending is compared with case, so "scan.jpg" passes and "scan.JPG" is refused. Each
// refusal is reported through komunikat.
bool zrkPDF::sprawdzNazwe(const QString& sciezka) const {
    if (!sciezka.contains(QLatin1Char('.'))) {
        komunikat(QStringLiteral("Image File - "), QStringLiteral("File ") + sciezka + QStringLiteral(" does not have an extension")
                                                       + CRLF + QStringLiteral("Invalid filename specified."));
        return false;
    }
    if (!sciezka.endsWith(QLatin1String("jpg")) && !sciezka.endsWith(QLatin1String("jpeg"))) {
        komunikat(QStringLiteral("Image File - "), QStringLiteral("Image format not supported.") + CRLF
                                                       + QStringLiteral("Only JPEG images are supported.") + CRLF
                                                       + QStringLiteral("Impossible to include image in PDF file."));
        return false;
    }
    return true;
}

// Gives a value only for the result Dobry; each other result is reported and comes back as
// nullopt. A file that cannot be opened is passed on as an empty array, so it has no message of
// its own.
std::optional<ObrazJpeg> zrkPDF::ReadJpeg(const QString& sciezka) {
    QFile f(sciezka);
    QByteArray dane;
    if (f.open(QIODevice::ReadOnly)) dane = f.readAll();
    const ObrazJpeg o = CzytajJpeg(f.isOpen() ? dane : QByteArray());
    switch (o.wynik) {
    case ObrazJpeg::Wynik::Dobry: return o;
    case ObrazJpeg::Wynik::ZaMaly:
        komunikat(QStringLiteral("File Image - "), QStringLiteral("File Image is non JPEG") + CRLF + QStringLiteral("Cannot add image to PDF file."));
        break;
    case ObrazJpeg::Wynik::ZleZnaczniki:
        komunikat(QStringLiteral("File Image - "), QStringLiteral("Invalid JPEG marker") + CRLF + QStringLiteral("Cannot add iamge to PDF file."));
        break;
    case ObrazJpeg::Wynik::ZlaRozdzielczosc:
        komunikat(QStringLiteral("File Image - "), QStringLiteral("Invalid image resolution") + QString::number(o.jednostkaGestosci)
                                                       + QStringLiteral("Valid resolution is: 0, 1, 2.") + CRLF
                                                       + QStringLiteral("Cannot add image to PDF file."));
        break;
    }
    return std::nullopt;
}

// Returns the reader's figure undivided by dScale, unlike the size PDFImage works out, and 0 when
// the name or the content is refused. Each call reads the whole file again.
double zrkPDF::PDFImageWidth(const QString& plik) {
    if (!sprawdzNazwe(plik)) return 0;
    const auto o = ReadJpeg(plik);
    return o ? o->szerokosc : 0;
}

double zrkPDF::PDFImageHeight(const QString& plik) {
    if (!sprawdzNazwe(plik)) return 0;
    const auto o = ReadJpeg(plik);
    return o ? o->wysokosc : 0;
}

void zrkPDF::PDFImage(const QString& plik, double x, double y, double& w, double& h, const QString& URLLink) {
    if (!sprawdzNazwe(plik)) return;
    const auto o = ReadJpeg(plik);
    if (!o) return;
    const double k = dScale;
    // A zero means "work it out", and the result goes back to the caller through w and h. For a
    // 400 by 200 image and k = 2, zeros give 200 by 100; w = 0 with h = 50 gives 400 * 50 / 200 =
    // 100.
    if (w == 0 && h == 0) { w = o->szerokosc / k; h = o->wysokosc / k; }
    else if (w == 0) w = o->szerokosc * h / o->wysokosc;
    else if (h == 0) h = o->wysokosc * w / o->szerokosc;
    aImages.append(*o);
    const int i = static_cast<int>(aImages.size());
    dodaj("q");
    // The cm matrix stretches the unit square of the image, whose origin is its bottom-left
    // corner, hence y + h. With H() = 800, k = 2, y = 10 and h = 50 that corner lies at 680. The q
    // and Q pair keeps the matrix from later content.
    dodaj(FormatDecimal(w * k, 2) + " 0 0 " + FormatDecimal(h * k, 2) + " " + FormatDecimal(x * k, 2) + " "
          + FormatDecimal(H() - (y + h) * k, 2) + " cm /ImgJPEG" + QByteArray::number(i) + " Do Q");
    // Must be set before ObjectLink, because PDFLink takes the size of the link area from these
    // two fields.
    dImageWidth = w;
    dImageHeight = h;
    ObjectLink(URLLink, "IMAGE", x, y);
    // The position after an image is its bottom-right corner, in the user unit.
    dPosX = x + w;
    dPosY = y + h;
}

} // namespace klient::pdf
