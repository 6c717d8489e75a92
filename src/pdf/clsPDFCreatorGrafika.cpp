// Colour, line-style and path operators of clsPDFCreator.
#include "pdf/clsPDFCreator.h"

#include <cmath>
#include <numbers>

namespace klient::pdf {

// Maps a colour to components from 0 to 1. -51 is gray 0.2, 0 is black and -255 white; 0x0000FF
// gives pure red, because red sits in the lowest byte. Values outside the gray range lose their
// top byte.
void clsPDFCreator::Kolor(qint32 kolor, double& r, double& g, double& b, bool& szary) {
    szary = kolor >= -255 && kolor <= 0;
    if (szary) { r = g = b = -static_cast<double>(kolor) / 255.0; return; }
    const quint32 c = static_cast<quint32>(kolor) & 0xFFFFFF;
    r = (c & 0xFF) / 255.0;
    g = ((c >> 8) & 0xFF) / 255.0;
    b = ((c >> 16) & 0xFF) / 255.0;
}

// The upper-case operators G and RG set the stroke colour; SetColorFill uses the lower-case pair.
void clsPDFCreator::SetColorStroke(qint32 kolor) {
    double r, g, b;
    bool szary;
    Kolor(kolor, r, g, b, szary);
    WritePdfLine(szary ? Num(r) + " G" : Num(r) + " " + Num(g) + " " + Num(b) + " RG");
}

void clsPDFCreator::SetColorFill(qint32 kolor) {
    double r, g, b;
    bool szary;
    Kolor(kolor, r, g, b, szary);
    WritePdfLine(szary ? Num(r) + " g" : Num(r) + " " + Num(g) + " " + Num(b) + " rg");
}

void clsPDFCreator::SetDash(double kreska, double przerwa) {
    // An empty pattern restores the solid line.
    if (kreska == 0 && przerwa == 0) WritePdfLine("[ ] 0 d");
    else WritePdfLine("[" + Pkt(kreska) + " " + Pkt(przerwa) + "] 0 d");
}

void clsPDFCreator::SetLineWidth(double szerokosc) { WritePdfLine(Pkt(szerokosc) + " w"); }

// A style outside 0..2 writes nothing, so the previous one stays in force.
void clsPDFCreator::SetLineCap(int styl) {
    if (styl >= 0 && styl <= 2) WritePdfLine(QByteArray::number(styl) + " J");
}

void clsPDFCreator::SetLineJoin(int styl) {
    if (styl >= 0 && styl <= 2) WritePdfLine(QByteArray::number(styl) + " j");
}

void clsPDFCreator::SetMiterLimit(double granica) {
    // The limit is a ratio, not a length, so it is not converted from the user unit.
    if (granica >= 1) WritePdfLine(Num(granica) + " M");
}

void clsPDFCreator::MoveTo(double x, double y) { WritePdfLine(Pkt(x) + " " + Pkt(y) + " m"); }

// With maluj 0 the path stays open and further segments can be added before it is painted.
void clsPDFCreator::LineTo(double x, double y, int maluj) {
    WritePdfLine(Pkt(x) + " " + Pkt(y) + " l");
    PaintPath(maluj);
}

void clsPDFCreator::Curve(double x1, double y1, double x2, double y2, double x3, double y3, int maluj) {
    WritePdfLine(Pkt(x1) + " " + Pkt(y1) + " " + Pkt(x2) + " " + Pkt(y2) + " " + Pkt(x3) + " " + Pkt(y3) + " c");
    PaintPath(maluj);
}

// 7 gives b, 5 gives B, and 4 or 6 gives f, since filling closes the path implicitly. 3 writes h
// and then S; 2 only closes, and 0 writes nothing, so the path remains pending in both cases.
void clsPDFCreator::PaintPath(int maluj) {
    const bool obrys = maluj & 1, zamknij = maluj & 2, wypelnij = maluj & 4;
    if (obrys && zamknij && wypelnij) WritePdfLine("b");
    else if (wypelnij && obrys) WritePdfLine("B");
    else if (wypelnij) WritePdfLine("f");
    else {
        if (zamknij) WritePdfLine("h");
        if (obrys) WritePdfLine("S");
    }
}

// The leading n discards a pending path. A radius too large for the sides is reduced in the
// caller's variable as well: w 10, h 4 and r 3 leave r at 2.
void clsPDFCreator::Rectangle(double x, double y, double w, double h, int maluj, double& r) {
    WritePdfLine("n");
    if (r > 0) {
        if (w / 2 < r) r = w / 2;
        if (h / 2 < r) r = h / 2;
        // Control points 0.55 of the radius along the tangents make one Bézier curve a close match
        // for a quarter circle. The outline runs counter-clockwise from the bottom edge.
        const double k = 0.55 * r;
        MoveTo(x + r, y);
        LineTo(x + w - r, y, 0);
        Curve(x + w - r + k, y, x + w, y + r - k, x + w, y + r, 0);
        LineTo(x + w, y + h - r, 0);
        Curve(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h, 0);
        LineTo(x + r, y + h, 0);
        Curve(x + r - k, y + h, x, y + h - r + k, x, y + h - r, 0);
        LineTo(x, y + r, 0);
        Curve(x, y + r - k, x + r - k, y, x + r, y, 0);
    } else {
        WritePdfLine(Pkt(x) + " " + Pkt(y) + " " + Pkt(w) + " " + Pkt(h) + " re");
    }
    PaintPath(maluj);
}

// Four quarter curves, counter-clockwise from the lowest point, painted together at the end.
void clsPDFCreator::DrawCircle(double x, double y, double r, int maluj) {
    const double k = 0.55 * r;
    MoveTo(x, y - r);
    Curve(x + k, y - r, x + r, y - k, x + r, y, 0);
    Curve(x + r, y + k, x + k, y + r, x, y + r, 0);
    Curve(x - k, y + r, x - r, y + k, x - r, y, 0);
    Curve(x - r, y - k, x - k, y - r, x, y - r, 0);
    PaintPath(maluj);
}

// Approximates the arc by straight chords every krok degrees. Filling forces a wedge through the
// centre and reports that in wycinek. The sign of krok must match the direction from poczatek to
// koniec, otherwise the loop adds no points.
void clsPDFCreator::Arc(double x, double y, double r, double poczatek, double koniec, double proporcja, bool& wycinek,
                        double obrot, int krok, int maluj) {
    WritePdfLine("n");
    MoveTo(x, y);
    if (maluj & 4) wycinek = true;
    const double c = std::numbers::pi / 180;
    const double sr = std::sin(-c * obrot), cr = std::cos(-c * obrot);
    // A step of 0 would never reach the end: the arc is then drawn through its two ends.
    const double k = krok != 0 ? krok : (koniec >= poczatek ? std::max(koniec - poczatek, 1.0) : std::min(koniec - poczatek, -1.0));
    // The small tolerance keeps the end point when repeated addition overshoots it slightly.
    for (double a = poczatek; k > 0 ? a <= koniec + 1e-9 : a >= koniec - 1e-9; a += k) {
        const double t = c * a, u = r * std::cos(t), v = proporcja * r * std::sin(t);
        // proporcja has already scaled the vertical axis; this turns the point counter-clockwise
        // by obrot. At 90 degrees, u 1 and v 0 become px 0 and py 1.
        const double px = cr * u + sr * v, py = -u * sr + cr * v;
        // An open arc starts at its first point, so this move replaces the one to the centre.
        if (!wycinek && a == poczatek) MoveTo(x + px, y + py);
        LineTo(x + px, y + py, 0);
    }
    if (wycinek) LineTo(x, y, 0);
    PaintPath(maluj);
}

} // namespace klient::pdf
