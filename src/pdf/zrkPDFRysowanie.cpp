// zrkPDF: lines, shapes, colours and links.
#include "pdf/zrkPDF.h"

#include "common/base/Bledy.h"
#include "pdf/MetrykiStandardowe.h"
#include "pdf/PdfTekst.h"

#include <cmath>

namespace klient::pdf {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QByteArray zrkPDF::X(double x) const { return FormatDecimal(x * dScale, 2); }
// Callers measure y down from the top of the page, PDF measures it up from the bottom. H() is
// already in points, so only y is scaled: with H() = 842 and dScale = 2, y = 100 becomes 642.
QByteArray zrkPDF::Y(double y) const { return FormatDecimal(H() - y * dScale, 2); }

// Red sits in the lowest byte and blue in the highest, the reverse of the HTML order. So 16711680
// = 255 * 65536 gives Blue 255 with Green and Red 0. A number outside 24 bits throws.
RGBColor zrkPDF::SplitRGB(qint64 n) {
    if (n < 0 || n > 16777215) throw Blad(6, QStringLiteral("Przepełnienie: kolor %1").arg(n), QStringLiteral("zrkPDF"));
    RGBColor c;
    c.Blue = static_cast<qint16>(n / 65536);
    c.Green = static_cast<qint16>((n - c.Blue * 65536) / 256);
    c.Red = static_cast<qint16>(n - c.Blue * 65536 - c.Green * 256);
    return c;
}

// Zeros are put in front and the last six characters kept, which drops a leading '#' and fills up
// short values: "#FF8000" gives 255, 128, 0 and "FF" gives 0, 0, 255. A '#' followed by fewer than
// six digits stays among the six characters and makes the conversion throw.
RGBColor zrkPDF::HtmlColor(const QString& tekst) {
    const QString s = (QStringLiteral("000000") + tekst).right(6);
    bool ok[3];
    RGBColor c;
    c.Red = static_cast<qint16>(s.mid(0, 2).toInt(&ok[0], 16));
    c.Green = static_cast<qint16>(s.mid(2, 2).toInt(&ok[1], 16));
    c.Blue = static_cast<qint16>(s.mid(4, 2).toInt(&ok[2], 16));
    if (!ok[0] || !ok[1] || !ok[2]) throw BladFormatu(13, QStringLiteral("Niezgodność typów: %1").arg(tekst), QStringLiteral("zrkPDF"));
    return c;
}

// PDF keeps separate colours for stroking (RG) and filling (rg). Only LINE strokes; TEXT and
// BORDER both fill. Components are scaled to 0..1, so 255, 128, 0 becomes "1.000 0.502 0.000". An
// unknown kind gives an empty array.
QByteArray zrkPDF::ColorOperator(const RGBColor& c, const char* rodzaj) {
    const QByteArray r = QByteArray(rodzaj);
    if (r != "TEXT" && r != "BORDER" && r != "LINE") return QByteArray();
    auto f = [](int v) { return QByteArray::number(v / 255.0, 'f', 3); };
    return f(c.Red) + " " + f(c.Green) + " " + f(c.Blue) + (r == "LINE" ? " RG" : " rg");
}

// Stores the finished operator as text and writes nothing to the page; the drawing methods emit it
// later. A ready colour takes precedence over the text. Text without a leading '#' is reported and
// replaced by black, while text with '#' but bad digits throws from HtmlColor.
void zrkPDF::ustawKolor(const char* rodzaj, const std::optional<RGBColor>& kolor, const QString& tekst) {
    const QByteArray r(rodzaj);
    RGBColor c;
    if (kolor) c = *kolor;
    else if (!tekst.startsWith(QLatin1Char('#'))) {
        if (r == "TEXT")
            komunikat(QStringLiteral("Text Color "), QStringLiteral("Invalid HTMl color set") + tekst + QStringLiteral(".") + CRLF
                                                         + QStringLiteral("Set color to  black."));
        else if (r == "LINE")
            komunikat(QStringLiteral("Line Color - "), QStringLiteral("Invalid line color set ") + tekst + QStringLiteral(".")
                                                           + CRLF + QStringLiteral("Setting line color to black."));
        else
            komunikat(QStringLiteral("Draw Color - "), QStringLiteral("Invalid Draw Color set ") + tekst + QStringLiteral(".")
                                                           + CRLF + QStringLiteral("Using black."));
        c = SplitRGB(0);
    } else {
        c = HtmlColor(tekst);
    }
    const QString op = QString::fromLatin1(ColorOperator(c, rodzaj));
    if (r == "TEXT") sTextColor = op;
    else if (r == "LINE") sLineColor = op;
    else sDrawColor = op;
}

namespace {
// Needs at least three entries, in the order red, green, blue, and ignores any further ones. The
// values are not checked against 0..255 here.
RGBColor zListy(const QList<int>& rgb) {
    if (rgb.size() < 3) throw Blad(9, QStringLiteral("Indeks poza zakresem"), QStringLiteral("zrkPDF"));
    return {static_cast<qint16>(rgb[0]), static_cast<qint16>(rgb[1]), static_cast<qint16>(rgb[2])};
}
} // namespace

void zrkPDF::PDFSetTextColor(const QString& html) { ustawKolor("TEXT", std::nullopt, html); }
void zrkPDF::PDFSetTextColor(const QList<int>& rgb) { ustawKolor("TEXT", zListy(rgb), QString()); }
void zrkPDF::PDFSetTextColor(qint64 kolor) { ustawKolor("TEXT", SplitRGB(kolor), QString()); }
void zrkPDF::PDFSetLineColor(const QString& html) { ustawKolor("LINE", std::nullopt, html); }
void zrkPDF::PDFSetLineColor(const QList<int>& rgb) { ustawKolor("LINE", zListy(rgb), QString()); }
void zrkPDF::PDFSetLineColor(qint64 kolor) { ustawKolor("LINE", SplitRGB(kolor), QString()); }
// The draw colour goes in as BORDER and so becomes a fill operator; outlines take their colour
// from the line colour.
void zrkPDF::PDFSetDrawColor(const QString& html) { ustawKolor("BORDER", std::nullopt, html); }
void zrkPDF::PDFSetDrawColor(const QList<int>& rgb) { ustawKolor("BORDER", zListy(rgb), QString()); }
void zrkPDF::PDFSetDrawColor(qint64 kolor) { ustawKolor("BORDER", SplitRGB(kolor), QString()); }

// Pattern lengths are given in the user unit and turned into whole points with the dScale in force
// at this call. Style 1 at dScale 2.5 gives "[40 20 ] 0 d". The result is only stored, and applies
// to lines and shapes drawn afterwards.
void zrkPDF::PDFSetLineStyle(qint32 styl) {
    static const QList<QList<int>> Wzory = {{}, {16, 8}, {8, 7, 2, 7}, {8, 4, 2, 4, 2, 4}};
    if (styl < 0 || styl > 3) {
        komunikat(QStringLiteral("Line Style - "),
                  QStringLiteral("Line style set incorrectly : %1.").arg(styl) + CRLF + QStringLiteral("Line style set to solid."));
        styl = 0;
    }
    if (styl == 0) { sLineStyle = "[] 0 d"; return; }
    QByteArray t = "[";
    for (int i = 0; i < Wzory[styl].size(); ++i)
        t += (i ? " " : "") + QByteArray::number(static_cast<qint64>(std::floor(dScale * Wzory[styl][i])));
    sLineStyle = t + " ] 0 d";
}

// "D" fills only, "DB" fills and strokes, and any other mode strokes only, so just the colours
// that malowanie will use are emitted. Keep the two methods in step when adding a mode.
QByteArray zrkPDF::kolorySsztaltu() const {
    if (sDrawMode == QLatin1String("D")) return sDrawColor.toLatin1();
    if (sDrawMode == QLatin1String("DB")) return sDrawColor.toLatin1() + "\r\n" + sLineColor.toLatin1();
    return sLineColor.toLatin1();
}

// A rectangle from "re" is already closed, so a plain "f" is enough, while other paths get "h"
// first. "B" does not close the path, so the shapes return to their starting point themselves; "s"
// closes and strokes.
QByteArray zrkPDF::malowanie(bool prostokat) const {
    if (sDrawMode == QLatin1String("D")) return prostokat ? "f" : "h f";
    if (sDrawMode == QLatin1String("DB")) return "B";
    return "s";
}

void zrkPDF::PDFDrawLine(double x1, double y1, double x2, double y2) {
    dodaj("%DEBUT_LN/%");
    dodaj(sLineStyle);
    PathMove(x1, y1);
    PathLine(x2, y2);
    dodaj(sLineColor.toLatin1());
    dodaj(FormatDecimal(dLineWidth * dScale, 2) + " w S");
    dodaj("%FIN_LN/%");
    // The position becomes the bottom-right corner of the line's bounding box, whichever way it
    // was drawn: from (10, 50) to (40, 20) it ends at (40, 50).
    dPosX = std::max(x1, x2);
    dPosY = std::max(y1, y2);
}

namespace {
QString formaWypelnienia(const QString& liniowy) {
    if (liniowy.endsWith(QLatin1String("RG"))) return liniowy.left(liniowy.size() - 2) + QStringLiteral("rg");
    return liniowy.left(liniowy.size() - 1) + QStringLiteral("g");
}
} // namespace

void zrkPDF::PDFDrawLineHor(double x, double y, double w) {
    // This outlasts the call: shapes filled later use the line colour until PDFSetDrawColor is
    // called again. PDFDrawLineVer does the same, PDFDrawLine does not.
    sDrawColor = formaWypelnienia(sLineColor);
    dodaj("%DEBUT_LNH/%");
    dodaj(sLineStyle);
    PathMove(x, y);
    PathLine(x + w, y);
    dodaj(sLineColor.toLatin1());
    dodaj(FormatDecimal(dLineWidth * dScale, 2) + " w S");
    dodaj("%FIN_LNH/%");
    dPosX = x + w;
    dPosY = y;
}

void zrkPDF::PDFDrawLineVer(double x, double y, double h) {
    sDrawColor = formaWypelnienia(sLineColor);
    dodaj("%DEBUT_LNV/%");
    dodaj(sLineStyle);
    PathMove(x, y);
    PathLine(x, y + h);
    dodaj(sLineColor.toLatin1());
    dodaj(FormatDecimal(dLineWidth * dScale, 2) + " w S");
    dodaj("%FIN_LNV/%");
    dPosX = x;
    dPosY = y + h;
}

void zrkPDF::PDFDrawRectangle(double x, double y, double w, double h, const QString& URLLink) {
    dodaj("%DEBUT_RECT/%");
    dodaj(kolorySsztaltu());
    dodaj(sLineStyle);
    // The height is negative because (x, y) is the top-left corner and the rectangle has to extend
    // downwards on a page whose y grows upwards.
    dodaj(X(x) + " " + Y(y) + " " + FormatDecimal(w * dScale, 2) + " " + FormatDecimal(-(h * dScale), 2) + " re");
    dodaj(FormatDecimal(dLineWidth * dScale, 2) + " w " + malowanie(true));
    // White, 255 in all three components. It stays the text colour after the call, with or without
    // a link, so callers must set their own before printing text.
    PDFSetTextColor(qint64{16777215});
    sLinkText = "LINK";
    // The shape name and width have to be in place before ObjectLink: PDFLink chooses its branch
    // by sLastShape and takes lLastWidth as the width of the link.
    sLastShape = QStringLiteral("RECTANGLE");
    lLastWidth = naCalkowita(w);
    ObjectLink(URLLink, "RECTANGLE", std::floor(x + 5), std::floor(y + h / 2));
    dodaj("%FIN_RECT/%");
    // PDFLink clears this itself, but it is not called when URLLink is empty. A name left behind
    // would make the next text link be treated as a link over a shape.
    sLastShape.clear();
    dPosX = x;
    dPosY = y + h;
}

// x and y are the top-left corner of the surrounding box, and rx and ry its full width and height,
// not radii: x = 10 and rx = 40 give a centre at 30 and a span from 10 to 50. A zero ry makes a
// circle and is written back to the caller.
void zrkPDF::PDFDrawEllipse(double x, double y, double rx, double& ry, const QString& URLLink) {
    if (ry == 0) ry = rx;
    const double cx = x + rx / 2, cy = y + ry / 2, a = rx / 2, b = ry / 2;
    dodaj(kolorySsztaltu());
    dodaj(sLineStyle);
    dodaj(X(cx - a) + " " + Y(cy) + " m");
    auto krzywa = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        dodaj(X(x1) + " " + Y(y1) + " " + X(x2) + " " + Y(y2) + " " + X(x3) + " " + Y(y3) + " c");
    };
    // Four Bezier curves, one per quarter, start at the leftmost point and pass over the top,
    // right and bottom back to it. The factor 0.55 places the control points so that each curve
    // comes close to a quarter of an ellipse.
    krzywa(cx - a, cy - 0.55 * b, cx - 0.55 * a, cy - b, cx, cy - b);
    krzywa(cx + 0.55 * a, cy - b, cx + a, cy - 0.55 * b, cx + a, cy);
    krzywa(cx + a, cy + 0.55 * b, cx + 0.55 * a, cy + b, cx, cy + b);
    krzywa(cx - 0.55 * a, cy + b, cx - a, cy + 0.55 * b, cx - a, cy);
    dodaj(FormatDecimal(dLineWidth * dScale, 2) + " w " + malowanie(false));
    PDFSetTextColor(qint64{16777215});
    sLinkText = "LINK";
    sLastShape = QStringLiteral("ELLIPSE");
    ObjectLink(URLLink, "ELLIPSE", std::floor(x - rx / 2), std::floor(cy - 0.55 * b));
    sLastShape.clear();
    dPosX = x;
    dPosY = cy;
}

void zrkPDF::PDFDrawPolygon(const QList<double>& p) {
    // The list holds x, y pairs, so an odd count or an empty list throws before anything is
    // written to the page.
    if (p.size() < 2 || p.size() % 2) throw Blad(9, QStringLiteral("Indeks poza zakresem: wielokąt"), QStringLiteral("zrkPDF"));
    dodaj(kolorySsztaltu());
    dodaj("%DEBUT_POLY/%");
    dodaj(sLineStyle);
    PathMove(p[0], p[1]);
    for (int i = 2; i + 1 < p.size(); i += 2) PathLine(p[i], p[i + 1]);
    // Closes the outline explicitly, since the "B" of mode "DB" would otherwise stroke it without
    // its last side.
    PathLine(p[0], p[1]);
    dodaj(FormatDecimal(dLineWidth * dScale, 2) + " w " + malowanie(false));
    dodaj("%FIN_POLY/%");
}

// Serves both printed links and links over an element drawn just before. boLinkImage and
// sLastShape, set by the caller, decide which: in the element cases tekst stays empty and only the
// clickable area is added. x, y and str_Link are written back.
void zrkPDF::PDFLink(double& x, double& y, const QString& str_Text, QString& str_Link) {
    dodaj("%DEBUT_LINK/%");
    boUnderline = true;
    double w = 0, h = iFontSize;
    QString tekst;
    QString nazwa = sFontName;
    if (boLinkImage) {
        w = std::floor(dImageWidth);
        h = std::floor(dImageHeight);
        PDFSetTextColor(qint64{16711680});
    } else if (sLastShape == QLatin1String("ELLIPSE") || sLastShape == QLatin1String("CELL")) {
        // The width comes from sLinkText, which the shape methods set beforehand, not from
        // str_Text, which here holds the address.
        w = std::floor(szerokosc(sLinkText, nazwa, iFontSize) / dScale);
    } else if (sLastShape == QLatin1String("RECTANGLE")) {
        w = lLastWidth;
    } else {
        w = std::floor(szerokosc(BajtyTekstu(str_Text), nazwa, iFontSize) / dScale);
        tekst = str_Text;
    }
    if (tekst.isEmpty()) {
        // Nothing to print: the link covers the element just drawn.
        if (x == 0) x = dPosX;
        if (y == 0) y = dPosY;
        boUnderline = false;
    } else {
        // PDFTextOut takes x and y by reference and replaces zeros with the current position, so
        // AddLink below gets the place where the text was really printed.
        PDFTextOut(tekst, x, y);
    }
    boLinkImage = false;
    boUnderline = false;
    sLastShape.clear();
    // ObjectLink relies on this: it passes the address as the text together with an empty target.
    if (str_Link.isEmpty()) str_Link = str_Text;
    AddLink(x, y, w, h, str_Text, str_Link);
    dodaj("%FIN_LINK/%");
}

// Takes user units and stores points, with y turned to the bottom origin, under the page current
// at this moment. A target that reads as the number zero, such as "0", is replaced by the text;
// "5" or an address is kept.
void zrkPDF::AddLink(double x, double y, double w, double h, const QString& tekst, const QString& cel) {
    bool liczba = false;
    const double v = cel.toDouble(&liczba);
    const QString c = (liczba && v == 0) ? tekst : cel;
    aLinks[iPageNumber].append({x * dScale, H() - y * dScale, w * dScale, h * dScale, c});
}

void zrkPDF::ObjectLink(const QString& url, const char* rodzaj, double x, double y) {
    boLinkImage = QByteArray(rodzaj) == "IMAGE";
    if (!url.isEmpty()) {
        QString cel;
        PDFLink(x, y, url, cel);
    }
    // Shape state is valid for one link only, so it is dropped even when no address was given.
    sLinkText.clear();
    boLinkImage = false;
}

} // namespace klient::pdf
