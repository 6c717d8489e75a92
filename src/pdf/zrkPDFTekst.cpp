// zrkPDF: fonts, measuring, text lines and cells.
#include "pdf/zrkPDF.h"

#include "pdf/MetrykiStandardowe.h"
#include "pdf/PdfTekst.h"

#include <QFile>
#include <QTextStream>
#include <cmath>

namespace klient::pdf {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Codes of the encoding by glyph name ("space" and "hyphen" stand at two codes each).
const QHash<QByteArray, QList<int>>& kodyGlifow() {
    // Built on first use and kept for the whole run. Table index 0 stands for code 32, so the 224
    // entries reach code 255; codes with an empty name are left out.
    static const QHash<QByteArray, QList<int>> kody = [] {
        QHash<QByteArray, QList<int>> k;
        for (int i = 0; i < 224; ++i)
            if (*NazwyGlifow[i]) k[QByteArray(NazwyGlifow[i])].append(i + 32);
        return k;
    }();
    return kody;
}

int wystapienia(const QByteArray& tekst, char co) { return static_cast<int>(tekst.count(co)); }

} // namespace

// Each font is loaded once and then served from the cache. The metrics file comes first unless
// wbudowaneCzcionki is set, and the built-in table is used when the file is not opened. A font
// found in neither place is cached too, so it is not searched for again.
const zrkPDF::Metryki& zrkPDF::metryki(const QString& nazwa) {
    const auto it = metrykiCzcionek.constFind(nazwa);
    if (it != metrykiCzcionek.cend()) return *it;
    Metryki m;
    QFile plik(sAfmPath + QLatin1Char('/') + nazwa + QStringLiteral(".afm"));
    if (!wbudowaneCzcionki && plik.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bool metrykiZnakow = false, wlasneKodowanie = false;
        while (!plik.atEnd()) {
            const QByteArray linia = plik.readLine().trimmed();
            // The scheme stands in the header, before the character lines, so it is known by the
            // time the widths are assigned.
            if (linia.startsWith("EncodingScheme") && linia.contains("FontSpecific")) wlasneKodowanie = true;
            if (linia.startsWith("StartCharMetrics")) { metrykiZnakow = true; continue; }
            if (linia.startsWith("EndCharMetrics")) break;
            if (!metrykiZnakow) continue;
            int kod = -1, szer = 0;
            QByteArray glif;
            // A line such as "C 65 ; WX 667 ; N A ; B ..." yields code 65, width 667 and glyph A;
            // other fields are passed over.
            for (const QByteArray& pole : linia.split(';')) {
                const QList<QByteArray> s = pole.trimmed().split(' ');
                if (s.size() < 2) continue;
                if (s[0] == "C") kod = s[1].toInt();
                else if (s[0] == "WX") szer = static_cast<int>(s[1].toDouble());
                else if (s[0] == "N") glif = s[1];
            }
            // A font with its own encoding is indexed by the code in the file, where -1 marks a
            // glyph without one. Other fonts go by glyph name, because the file's codes need not
            // match the encoding used here; one name may fill two codes, and an unknown name fills
            // none.
            if (wlasneKodowanie) { if (kod >= 0 && kod < 256) m.szer[kod] = szer; }
            else for (int k : kodyGlifow().value(glif)) m.szer[k] = szer;
        }
    } else if (const CzcionkaStandardowa* c = czcionkaStandardowa(nazwa)) {
        for (int k = 32; k < 256; ++k) m.szer[k] = c->szerokosci[k - 32];
    }
    return *metrykiCzcionek.insert(nazwa, m);
}

// Returns points, not user units, so callers divide by dScale where needed. Widths are in
// thousandths of the font size: 667 + 556 at size 12 gives 1223 * 12 / 1000 = 14.676. An empty
// font name stands for the first one in aAfmNames.
double zrkPDF::szerokosc(const QByteArray& bajty, const QString& czcionka, int rozmiar) {
    const QString nazwa = czcionka.isEmpty() ? aAfmNames.value(0) : czcionka;
    const Metryki& m = metryki(nazwa);
    qint64 suma = 0;
    // Without the cast, bytes from 128 up would be negative indexes wherever char is signed.
    for (char c : bajty) suma += m.szer[static_cast<unsigned char>(c)];
    return static_cast<double>(suma) * rozmiar / 1000.0;
}

double zrkPDF::PDFGetStringWidth(const QString& tekst, QString& czcionka, qint16 rozmiar) {
    // The name chosen is also returned to the caller through the reference.
    if (czcionka.isEmpty()) czcionka = sFontName;
    return szerokosc(BajtyTekstu(tekst), czcionka, rozmiar);
}

// The number is the 1-based position in aAfmNames and is written into page content as /F1, /F2 and
// so on. Names may therefore only be appended: reordering the list would change the font of text
// already written.
int zrkPDF::numerCzcionki(const QString& nazwa) {
    if (nazwa.isEmpty()) return 1;
    const qsizetype i = aAfmNames.indexOf(nazwa);
    if (i >= 0) return static_cast<int>(i) + 1;
    // A font without a metrics file still gets its font object.
    aAfmNames << nazwa;
    return static_cast<int>(aAfmNames.size());
}

// Each decimal digit of styl is a switch: 1 italic, 2 bold, 3 underline. Family 2 with style 12 or
// 21 gives "Times-BoldItalic". Underline is only switched on here; the text methods switch it off
// after use. With an invalid family the style is ignored, but the size is still set.
void zrkPDF::PDFSetFont(qint32 rodzina, qint16 rozmiar, qint32 styl) {
    if (rodzina < 0 || rodzina > 4) {
        komunikat(QStringLiteral("Font name - "),
                  QStringLiteral("Font name set incorrectly : %1.").arg(rodzina) + CRLF + QStringLiteral("Font set to Times New Roman."));
        boItalic = boBold = false;
        sFontName = QStringLiteral("Times-Roman");
    } else {
        static const char* const Rodziny[5] = {"Helvetica", "Courier", "Times", "Symbol", "ZapfDingbats"};
        sFontFamily = QString::fromLatin1(Rodziny[rodzina]);
        boItalic = boBold = false;
        const QString cyfry = QString::number(styl);
        if (cyfry.contains(QLatin1Char('1'))) boItalic = true;
        if (cyfry.contains(QLatin1Char('2'))) boBold = true;
        if (cyfry.contains(QLatin1Char('3'))) boUnderline = true;
        // Times names its slanted faces "Italic" and its plain face "Roman", where the other
        // families use "Oblique" and the bare name.
        const bool times = rodzina == 2;
        QString n = sFontFamily;
        if (boItalic && boBold) n += times ? QStringLiteral("-BoldItalic") : QStringLiteral("-BoldOblique");
        else if (boItalic) n += times ? QStringLiteral("-Italic") : QStringLiteral("-Oblique");
        else if (boBold) n += QStringLiteral("-Bold");
        else if (times) n += QStringLiteral("-Roman");
        sFontName = n;
    }
    iFontSize = rozmiar;
}

void zrkPDF::PDFSetAlignement(qint32 kod) {
    switch (kod) {
    case 0: sAlignment = QStringLiteral("C"); break;
    case 1: sAlignment = QStringLiteral("L"); break;
    case 2: sAlignment = QStringLiteral("R"); break;
    case 3: sAlignment = QStringLiteral("FJ"); break;
    default:
        komunikat(QStringLiteral("Alignment - "),
                  QStringLiteral("Invalid alignment set. : %1.").arg(kod) + CRLF + QStringLiteral("Using left alignment."));
        sAlignment = QStringLiteral("L");
    }
}

// Justified text ("FJ") and an alignment not yet set are both reported as "Left".
QString zrkPDF::PDFGetAlignement() const {
    if (sAlignment == QLatin1String("C")) return QStringLiteral("Center");
    if (sAlignment == QLatin1String("R")) return QStringLiteral("Right");
    return QStringLiteral("Left");
}

// Codes 0 to 5 have fixed meanings; in longer codes each digit from 2 to 5 adds a side, so 45
// gives "LR". The letters always come out in the order L, R, T, B, whatever the order of the
// digits, and PDFCell depends on that when it compares with "LRTB".
void zrkPDF::PDFSetBorder(qint32 kod) {
    switch (kod) {
    case 0: sBorder = QStringLiteral("0"); return;
    case 1: sBorder = QStringLiteral("1"); return;
    case 2: sBorder = QStringLiteral("T"); return;
    case 3: sBorder = QStringLiteral("B"); return;
    case 4: sBorder = QStringLiteral("L"); return;
    case 5: sBorder = QStringLiteral("R"); return;
    default: break;
    }
    const QString c = QString::number(kod);
    sBorder.clear();
    if (c.contains(QLatin1Char('4'))) sBorder += QLatin1Char('L');
    if (c.contains(QLatin1Char('5'))) sBorder += QLatin1Char('R');
    if (c.contains(QLatin1Char('2'))) sBorder += QLatin1Char('T');
    if (c.contains(QLatin1Char('3'))) sBorder += QLatin1Char('B');
}

// x and y are in points. With komorka 0, y is measured from the top and converted here; for a cell
// it is the baseline already measured from the bottom. The result is a filled rectangle, so it
// must be emitted outside BT and ET.
QByteArray zrkPDF::UnderlineRect(int komorka, const QByteArray& tekst, double x, double y) {
    const double u = std::nearbyint(szerokosc("up", sFontName, iFontSize));
    const int b = wystapienia(tekst, ' ');
    const double sw = szerokosc(" ", sFontName, iFontSize), tw = szerokosc(tekst, sFontName, iFontSize);
    double w = b * sw + tw + b * dWordSpacing;
    if (dWordSpacing != 0) w -= (b + 1) * iCellMargin;
    // The thickness follows the width, 1 point for 500, and is negative so that the bar extends
    // downwards.
    const double h = w * (-2.0 / 1000);
    double X, Y, W;
    if (komorka == 0) {
        X = std::nearbyint(iLeftMargin * dScale + x);
        Y = H() - (y - u / 1000 * iFontSize) - 2;
        W = w;
    } else {
        X = x;
        Y = y - 3;
        W = w - iCellMargin;
    }
    return FormatDecimal(X, 2) + " " + FormatDecimal(Y, 2) + " " + FormatDecimal(W, 2) + " " + FormatDecimal(h, 2) + " re f";
}

// x and y are copies, so what PDFTextOut writes back does not reach the caller. The rotation
// applies to this one text.
void zrkPDF::RotatedText(double x, double y, const QString& tekst, double kat) {
    PDFSetRotation(kat);
    PDFTextOut(tekst, x, y);
    dRotation = 0;
}

// Leaves Helvetica-Bold at size 50, the pink colour and a moved position behind. Whatever is
// printed next has to set its own font and colour.
void zrkPDF::DrawWatermark() {
    if (!boWatermark) return;
    PDFSetFont(0, 50, 2);
    PDFSetTextColor(QList<int>{255, 192, 203});
    QString nazwa;
    // The empty name makes PDFGetStringWidth use the font set just above.
    const double w = PDFGetStringWidth(sWatermark, nazwa, 50);
    const double szer = aPageWidth.value(iFormatSlot - 1, 595.28);
    // Placed in points across the middle of the page, then taken to the user unit.
    const double y = (std::sin(45.0) * w + H()) / 2.15, x = (szer - std::cos(45.0) * w) / 2.75;
    RotatedText(x / dScale, y / dScale, sWatermark, 45);
}

// Zero for x or y means the current position, and the value used is returned to the caller. A size
// not yet set becomes 10. Colour, rotation and underline are wrapped around a single text object.
void zrkPDF::PDFTextOut(const QString& tekst, double& x, double& y) {
    const QByteArray bajty = BajtyTekstu(tekst);
    if (x == 0) x = dPosX;
    if (y == 0) y = dPosY;
    const int n = numerCzcionki(sFontName);
    if (iFontSize == 0) iFontSize = 10;
    if (!sTextColor.isEmpty()) dodaj("q " + sTextColor.toLatin1() + " ");
    const QByteArray u = boUnderline ? UnderlineRect(0, bajty, x * dScale, y * dScale) : QByteArray();
    dodaj("%DEBUT_TEXT/%");
    dodaj("BT");
    if (dRotation != 0) {
        const double t = dRotation * 3.1416 / 180;
        // The order cos, -sin, sin, cos turns clockwise for positive angles: 90 degrees gives 0,
        // -1, 1, 0 and the text runs down the page.
        dodaj(FormatDecimal(std::cos(t), 5) + " " + FormatDecimal(-std::sin(t), 5) + " " + FormatDecimal(std::sin(t), 5) + " "
              + FormatDecimal(std::cos(t), 5) + " " + X(x) + " " + Y(y) + " Tm");
        dRotation = 0;
    } else {
        dodaj(FormatDecimal((iLeftMargin + x) * dScale, 2) + " " + Y(y) + " Td");
    }
    dodaj("/F" + QByteArray::number(n) + " " + FormatDecimal(iFontSize, 2) + " Tf");
    dodaj("(" + EscapeText(bajty) + ") Tj");
    dodaj("ET");
    // Path operators are not allowed inside a text object, so the bar waits for ET. It still comes
    // before Q and so shares the text colour.
    if (boUnderline) dodaj(u);
    if (!sTextColor.isEmpty()) dodaj("Q");
    dodaj("%FIN_TEXT/%");
    boUnderline = false;
    // The position moves on by the text's width and the line's height, in the user unit.
    dPosX = x + szerokosc(bajty, sFontName, iFontSize) / dScale;
    dPosY = y + iFontSize / dScale;
}

// Draws one row of a cell: fill and borders first, then the text over them. It uses up sBorder,
// which is why PDFCell sets it again before each row, and leaves the position at the bottom-right
// corner of the row.
void zrkPDF::CellLine(const QByteArray& tekst, double x, double y, double w, double h, const QString& link) {
    const double k = dScale;
    const int n = numerCzcionki(sFontName);
    if (iFontSize == 0) iFontSize = 10;
    if (!sLineColor.isEmpty()) dodaj(sLineColor.trimmed().toLatin1());
    if (!sDrawColor.isEmpty()) dodaj(sDrawColor.toLatin1());
    QByteArray kawalki;
    if (sBorder == QLatin1String("1") || boFill) {
        const char* farba = boFill ? (sBorder == QLatin1String("1") ? "B" : "f") : "S";
        kawalki += X(x) + " " + Y(y) + " " + FormatDecimal(w * k, 2) + " " + FormatDecimal(-h * k, 2) + " re " + farba + '\r';
    }
    // Named sides are stroked one by one, each as its own path, so any combination works without
    // drawing the others.
    if (sBorder != QLatin1String("0") && sBorder != QLatin1String("1")) {
        dodaj(FormatDecimal(dLineWidth * k, 2) + " w");
        const QByteArray X1 = X(x), X2 = FormatDecimal(x * k + w * k, 2), Y1 = Y(y), Y2 = Y(y + h);
        const QString b = sBorder.toUpper();
        if (b.contains(QLatin1Char('L'))) kawalki += X1 + " " + Y1 + " m " + X1 + " " + Y2 + " l S" + '\r';
        if (b.contains(QLatin1Char('T'))) kawalki += X1 + " " + Y1 + " m " + X2 + " " + Y1 + " l S " + '\r';
        if (b.contains(QLatin1Char('R'))) kawalki += X2 + " " + Y1 + " m " + X2 + " " + Y2 + " l S " + '\r';
        if (b.contains(QLatin1Char('B'))) kawalki += X1 + " " + Y2 + " m " + X2 + " " + Y2 + " l S " + '\r';
    }
    sBorder = QStringLiteral("0");
    if (sAlignment.isEmpty()) sAlignment = QStringLiteral("L");
    const double tw = szerokosc(tekst, sFontName, iFontSize);
    double a = 0;
    // a is the start of the text from the left edge of the box, in points. For a box of 200, a
    // text of 50 and a margin of 3, "R" gives 147, "C" gives 75 and "L" gives 6.
    if (sAlignment == QLatin1String("R")) a = std::nearbyint(k * w - iCellMargin - std::nearbyint(tw));
    else if (sAlignment == QLatin1String("C")) a = std::nearbyint((k * w - std::nearbyint(tw)) / 2);
    else if (sAlignment == QLatin1String("L")) a = 2 * iCellMargin;
    else if (sAlignment == QLatin1String("FJ")) {
        const int b = wystapienia(tekst, ' ');
        // The spare width of the line (its box less the text's start and the right margin)
        // spread over the blanks, in points as the operator takes it.
        dWordSpacing = (k * w - 3 * iCellMargin - tw) / (b ? b : 1);
        dodaj(FormatDecimal(dWordSpacing, 3) + " Tw");
        a = 2 * iCellMargin;
    }
    if (!kawalki.isEmpty()) dodaj(kawalki);
    // The baseline lies 0.3 of the font size below the middle of the row, measured from the bottom
    // of the page: H() = 800, k = 1, y = 100, h = 20 and size 10 give 800 - 113 = 687.
    const double linia = H() - (h * 0.5 * k + y * k + 0.3 * iFontSize);
    if (!link.isEmpty()) {
        boUnderline = true;
        // The clickable area covers the text and not the whole box: it starts where the text
        // starts, is one font size high and is centred in the row.
        AddLink(a / k + x, y + h / 2 - iFontSize / 2.0 / k, std::nearbyint(tw) / k, iFontSize / k, QString::fromLatin1(tekst), link);
    }
    const QByteArray u = boUnderline ? UnderlineRect(-1, tekst, a + x * k, linia) : QByteArray();
    if (!sTextColor.isEmpty()) {
        dodaj("q " + sTextColor.toLatin1() + " ");
        if (boUnderline) dodaj(u);
    }
    dLinkX = x;
    dLinkY = y;
    dodaj("BT");
    dodaj("/F" + QByteArray::number(n) + " " + QByteArray::number(iFontSize) + " Tf");
    dodaj(FormatDecimal(a + x * k, 2) + " " + FormatDecimal(linia, 2) + " Td");
    dodaj("(" + EscapeText(tekst) + ") Tj");
    dodaj("ET");
    if (!sTextColor.isEmpty()) dodaj("Q");
    dPosX = x + w;
    dPosY = y + h;
}

// Breaks the text into rows at CRLF and, where a row gets too wide, at the last blank. h is the
// height of one row, so the cell grows downwards with the number of rows.
void zrkPDF::PDFCell(const QString& str_Text, double x, double y, double w, double h, const QString& URLLink) {
    const QByteArray t = BajtyTekstu(str_Text);
    if (iFontSize == 0) iFontSize = 10;
    // A line may take the box's width less the text's start (two cell margins) and one
    // cell margin at the right, all in points.
    const double L = w * dScale - 3 * iCellMargin;
    qsizetype n = t.size();
    // A closing line break would otherwise add an empty row.
    if (t.endsWith("\r\n")) n -= 2;
    const QString B0 = sBorder.toUpper();
    QString srodek, pierwsza;
    // A full box is spread over the rows: the first gets the top, all get the sides, and the last
    // gets the bottom below. No line then runs between rows, and a cell of one row still has all
    // four sides.
    if (B0 == QLatin1String("1") || B0 == QLatin1String("LRTB")) {
        pierwsza = QStringLiteral("LRT");
        srodek = QStringLiteral("LR");
    } else {
        if (B0.contains(QLatin1Char('L'))) srodek += QLatin1Char('L');
        if (B0.contains(QLatin1Char('R'))) srodek += QLatin1Char('R');
        pierwsza = srodek + (B0.contains(QLatin1Char('T')) ? QStringLiteral("T") : QString());
    }
    QString biezaca = pierwsza;
    bool pierwszaLinia = true;
    QString link = URLLink;   // the first line carries the cell's link
    dodaj("%DEBUT_CELL/%");
    qsizetype s = 0, i = 0, odstep = -1;
    double m = 0, cy = y;
    // Writes the bytes from od up to, but not including, doZnaku, then resets the measuring state
    // for the next row. CellLine has already moved dPosY down by h, which gives the next cy.
    auto pisz = [&](qsizetype od, qsizetype doZnaku, double lx) {
        sBorder = biezaca;
        CellLine(t.mid(od, doZnaku - od), lx, cy, w, h, link);
        link.clear();
        cy = dPosY;
        m = 0;
        odstep = -1;
        if (pierwszaLinia) { biezaca = srodek; pierwszaLinia = false; }
    };
    while (i < n) {
        // Only the pair counts as a line break; a lone CR or LF is measured and printed like any
        // other byte.
        if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n') {
            pisz(s, i, x);
            s = i = i + 2;
            continue;
        }
        if (t[i] == ' ') odstep = i;
        m += std::nearbyint(szerokosc(t.mid(i, 1), sFontName, iFontSize));
        if (m <= L) { ++i; continue; }
        if (odstep < 0) {
            // A single character wider than the row is printed anyway; without this step i would
            // never advance and the loop would not end.
            if (i == s) ++i;
            pisz(s, i, x);
            s = i;
        } else {
            // Copied because pisz resets odstep. Measuring restarts after the blank, which is
            // dropped: if "ab cd" overflows at "d", "ab" is written and the next row begins at
            // "c".
            const qsizetype b = odstep;
            pisz(s, b, x - iCellMargin / dScale);
            s = i = b + 1;
        }
    }
    if (B0 == QLatin1String("1") || B0.contains(QLatin1Char('B'))) biezaca += QLatin1Char('B');
    // Runs even when nothing is left, so an empty text still gives one row and the bottom border
    // is drawn.
    pisz(s, n, x - iCellMargin / dScale);
    // A link switches underlining on in the first row and CellLine leaves it on, so the following
    // rows are underlined as well. It ends here, with the cell.
    boUnderline = false;
    if (sAlignment == QLatin1String("FJ")) {
        // Word spacing stays in the graphics state after a text object ends and would stretch
        // later text; dWordSpacing also enters the underline width, so both are reset.
        dodaj("0 Tw");
        dWordSpacing = 0;
    }
    dodaj("%FIN_CELL/%");
}

} // namespace klient::pdf
