// zrkPDF: settings, state and the writing of the file.
#include "pdf/zrkPDF.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Processes.h"
#include "pdf/MetrykiStandardowe.h"
#include "pdf/PdfTekst.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace klient::pdf {

namespace {
// Ends the title of each message box, after the subject that komunikat is given.
const QString Wersja = QStringLiteral("zrkPDF 1.0");
const QString CRLF = QStringLiteral("\r\n");
} // namespace

zrkPDF::zrkPDF() { PDFInit(); }

// A document never finished leaves the file that was there as it was.
zrkPDF::~zrkPDF() = default;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The range is checked after rounding, so 32767.4 still passes and 32767.5 throws.
qint16 zrkPDF::naCalkowita(double v) {
    const double r = std::nearbyint(v);
    if (r < -32768 || r > 32767) throw Blad(6, QStringLiteral("Przepełnienie"), QStringLiteral("zrkPDF"));
    return static_cast<qint16>(r);
}

void zrkPDF::komunikat(const QString& temat, const QString& tekst) const {
    MsgBox(tekst, Przyciski::OK, Ikona::Stop, temat + Wersja);
}

// Puts the fonts, unit, margins, colours, position and page size back to their defaults. Some
// settings, such as the watermark and the zoom and layout modes, are left as they were.
void zrkPDF::PDFInit() {
    if (sAfmPath.isEmpty()) sAfmPath = G().KatalogProgramu;
    PDFLoadAfm(sAfmPath);
    aOffsets.clear();
    iFormatSlot = 1;
    boUnderline = boItalic = boBold = false;
    dScale = 72 / 2.54;
    // 28.3465 / 28.35 rounds to 1, so the margins are 1 cm. The cell margin below is 1 / 10 *
    // 28.3465 = 2.83, rounded to 3. dScale must be set before both.
    const qint16 margines = naCalkowita(dScale / 28.35);
    // -1 asks PDFSetMargins to repeat the left and top margins.
    qint16 prawy = -1, dolny = -1;
    PDFSetMargins(margines, margines, prawy, dolny);
    iCellMargin = naCalkowita(margines / 10.0 * dScale);
    // 0.567 points (0.2 mm), held in the unit in force.
    dLineWidth = 0.567 / dScale;
    dPosX = iLeftMargin;
    dPosY = iTopMargin;
    sObjectBuffer.clear();
    sPageBuffer.clear();
    sLineColor = QStringLiteral("0 G");
    sDrawColor = sTextColor = QStringLiteral("0 g");
    // A4 in points, whatever unit is in force. Further pages add their own entries.
    aPageWidth = {595.28};
    aPageHeight = {841.89};
    sProducer.clear();
    sAuthor.clear();
    sCreator.clear();
    sKeywords.clear();
    sSubject.clear();
}

// Takes each file with .afm in its name as a font called by the file name less its last four
// characters. The sorted order matters: it gives the fonts their numbers /F1, /F2 and so on in
// PDFEndDoc. If the folder yields nothing, a list loaded earlier stays in force.
void zrkPDF::PDFLoadAfm(const QString& sPathAFM) {
    QStringList nazwy;
    const QDir katalog(sPathAFM);
    if (!sPathAFM.isEmpty() && katalog.exists())
        for (const QString& plik : katalog.entryList(QDir::Files, QDir::Name))
            if (plik.toLower().contains(QLatin1String(".afm"))) nazwy << plik.left(plik.size() - 4);
    if (!nazwy.isEmpty()) {
        // The cached widths belong to the previous set of fonts, so they are dropped together with
        // it.
        aAfmNames = nazwy;
        sAfmPath = sPathAFM;
        wbudowaneCzcionki = false;
        metrykiCzcionek.clear();
    } else if (aAfmNames.isEmpty()) {
        // No metrics files: the 14 standard fonts with their built-in metrics.
        for (const auto& c : CzcionkiStandardowe) aAfmNames << QString::fromLatin1(c.nazwa);
        wbudowaneCzcionki = true;
    }
}

// Modes 0 to 2 choose a /PageLayout in PDFEndDoc; 3 is accepted but writes no such entry, which
// leaves the choice to the viewer.
void zrkPDF::PDFSetLayoutMode(qint32 tryb) {
    if (tryb < 0 || tryb > 3) {
        komunikat(QStringLiteral("Layout Mode - "), QStringLiteral("Layout incorrect : %1.").arg(tryb) + CRLF
                                                        + QStringLiteral("Layout will be set to simple single page."));
        tryb = 0;
    }
    vLayoutMode = tryb;
}

// Changes the scale alone. Margins, position and line width already stored keep their numbers and
// so mean a different distance afterwards; set the unit first.
void zrkPDF::PDFSetUnit(qint32 jednostka) {
    switch (jednostka) {
    case 0: dScale = 1; break;
    case 1: dScale = 72 / 25.4; break;
    case 2: dScale = 72 / 2.54; break;
    default:
        komunikat(QStringLiteral("Error in measurement unit - "),
                  QStringLiteral("Incorrect Unit of Measure : %1.").arg(jednostka) + CRLF + QStringLiteral("Using centimeter "));
        dScale = 72 / 2.54;
    }
}

QString zrkPDF::PDFGetUnit() const {
    // Exact comparison works here because PDFSetUnit stores the results of these same constant
    // expressions.
    if (dScale == 1) return QStringLiteral("pt");
    if (dScale == 72 / 25.4) return QStringLiteral("mm");
    return QStringLiteral("cm");
}

// Sets the size of the page in slot iFormatSlot, in points. Slots skipped on the way are filled
// with 0, which PDFEndPage reads as not set.
void zrkPDF::PDFFormatPage(qint32 kod) {
    while (aPageWidth.size() < iFormatSlot) { aPageWidth.append(0); aPageHeight.append(0); }
    double w = 595.28, h = 841.89;
    switch (kod) {
    case 0: break;
    case 1: w = 841.89; h = 1190.55; break;
    case 2: w = 420.94; h = 595.28; break;
    case 3: w = 612; h = 792; break;
    case 4: w = 612; h = 1008; break;
    default:
        komunikat(QStringLiteral("Format Page - "),
                  QStringLiteral("Format page set incorrectly : %1.").arg(kod) + CRLF + QStringLiteral("Format page set to A4."));
    }
    aPageWidth[iFormatSlot - 1] = w;
    aPageHeight[iFormatSlot - 1] = h;
}

// Takes width and height in points, without conversion from the user unit. A short list or a size
// that is not positive falls back to A4 through code 0.
void zrkPDF::PDFFormatPage(const QList<double>& rozmiar) {
    while (aPageWidth.size() < iFormatSlot) { aPageWidth.append(0); aPageHeight.append(0); }
    if (rozmiar.size() < 2 || rozmiar[0] <= 0 || rozmiar[1] <= 0) {
        komunikat(QStringLiteral("Format Page - "), QStringLiteral("Format page set incorrectly : .") + CRLF
                                                        + QStringLiteral("Format page set to A4."));
        PDFFormatPage(0);
        return;
    }
    aPageWidth[iFormatSlot - 1] = rozmiar[0];
    aPageHeight[iFormatSlot - 1] = rozmiar[1];
}

// Rounds the size to whole points and, for 0, swaps the sides: 595.28 x 841.89 becomes 842 x 595.
// It works on the size already in the slot, so the format must be set first, and a second call
// with 0 swaps the sides back.
void zrkPDF::PDFOrientation(qint32 orientacja) {
    while (aPageWidth.size() < iFormatSlot) { aPageWidth.append(0); aPageHeight.append(0); }
    double w = naCalkowita(aPageWidth[iFormatSlot - 1]), h = naCalkowita(aPageHeight[iFormatSlot - 1]);
    if (orientacja != 0 && orientacja != 1)
        komunikat(QStringLiteral("Error in orientation - "), QStringLiteral("Orientation set incorrectly: %1.").arg(orientacja)
                                                                 + CRLF + QStringLiteral("Orientation set to portrait."));
    if (orientacja == 0) std::swap(w, h);
    aPageWidth[iFormatSlot - 1] = w;
    aPageHeight[iFormatSlot - 1] = h;
}

void zrkPDF::PDFPageHeight(double h) {
    // Both lists grow together, here and in PDFPageWidth, so that one slot number is valid in
    // each.
    while (aPageHeight.size() < iFormatSlot) { aPageWidth.append(0); aPageHeight.append(0); }
    aPageHeight[iFormatSlot - 1] = h;
}

void zrkPDF::PDFPageWidth(double w) {
    while (aPageWidth.size() < iFormatSlot) { aPageWidth.append(0); aPageHeight.append(0); }
    aPageWidth[iFormatSlot - 1] = w;
}

// A right or bottom margin of -1 means the same as the left or top one, and the value chosen is
// also handed back to the caller.
void zrkPDF::PDFSetMargins(qint16 lewy, qint16 gorny, qint16& prawy, qint16& dolny) {
    if (prawy == -1) prawy = lewy;
    if (dolny == -1) dolny = gorny;
    iLeftMargin = lewy;
    iTopMargin = gorny;
    iRightMargin = prawy;
    iBottomMargin = dolny;
}

void zrkPDF::PDFSetDrawMode(qint32 tryb) {
    switch (tryb) {
    case 0: sDrawMode.clear(); break;
    case 1: sDrawMode = QStringLiteral("D"); break;
    case 2: sDrawMode = QStringLiteral("DB"); break;
    default:
        komunikat(QStringLiteral("Object Rectangle - "),
                  QStringLiteral("Draw Mode set incorrectly : %1.").arg(tryb) + CRLF + QStringLiteral("Draw mode set to normal"));
        sDrawMode.clear();
    }
}

// Starts the output at once, so PDFBeginDoc needs this call before it. Any earlier unfinished
// output is given up first, and an empty name leaves none open.
void zrkPDF::PDFFileName(const QString& nazwa) {
    sFileName = nazwa;
    oOutput.reset();
    sOutputError.clear();
    if (nazwa.isEmpty()) return;
    // The path is made absolute now, so a later change of the working folder does not affect the
    // output or the viewer call in PDFEndDoc.
    sOutputPath = QFileInfo(nazwa).absoluteFilePath();
    // A file that cannot be created leaves no output: PDFBeginDoc then reports it.
    try {
        oOutput = std::make_unique<ZapisPliku>(sOutputPath);
    } catch (const BladPliku& e) {
        sOutputError = e.opis();
    }
}

// Writing.

void zrkPDF::zapisz(const QByteArray& bufor, int dlugoscZnacznika) {
    (void)dlugoscZnacznika;
    const QByteArray linia = bufor + "\r\n";
    if (!oOutput)
        throw BladPliku(75, QStringLiteral("Nie można zapisać pliku PDF %1").arg(sOutputPath.isEmpty() ? sFileName : sOutputPath),
                        QStringLiteral("zrkPDF"));
    oOutput->zapisz(linia);
    // The count is the file position of the next byte, from which the cross-reference offsets are
    // taken. Everything written must therefore pass through zapisz, and the CR LF added here is
    // counted too.
    lByteCount += linia.size();
}

// Notes where the object starts, then writes it. After the 14 bytes of "%DEBUT_OBJ/%" CR LF, a
// buffer going on with "18 0 obj" gives number 18 and an offset of lByteCount + 14, since the
// table must point at the number and not at the marker.
void zrkPDF::zapiszObiekt(const QByteArray& bufor, int dlugoscZnacznika) {
    // The object's number starts its first line after an optional marker line.
    const int numer = bufor.mid(dlugoscZnacznika, bufor.indexOf(' ', dlugoscZnacznika) - dlugoscZnacznika).toInt();
    while (aOffsets.size() < numer) aOffsets.append(0);
    // Must come before zapisz, which moves lByteCount past the object.
    aOffsets[numer - 1] = lByteCount + dlugoscZnacznika;
    zapisz(bufor);
}

// Reserves two numbers for each page. With the info object as 1, page 1 gets 2 and 3, page 2 gets
// 4 and 5, so the content of page k is object 2 * k; PDFEndDoc relies on this. The length has an
// object of its own because it is unknown until the page is closed.
void zrkPDF::otworzStrumien() {
    iStreamObject = iObjectCount + 1;
    iObjectCount += 2;   // the stream and its length
    sObjectBuffer.clear();
    AddLine(sObjectBuffer, QByteArray::number(iStreamObject) + " 0 obj");
    AddLine(sObjectBuffer, "<< /Length " + QByteArray::number(iStreamObject + 1) + " 0 R");
    AddLine(sObjectBuffer, " >>");
    AddLine(sObjectBuffer, "stream");
    sPageBuffer.clear();
}

void zrkPDF::zamknijStrumien(bool znaczniki) {
    // Only the page content counts, with the CR LF of its last line but without the stream and
    // endstream lines. It must be read before the buffer is cleared.
    const qint64 dlugosc = sPageBuffer.size();
    QByteArray obiekt = sObjectBuffer + sPageBuffer;
    AddLine(obiekt, "endstream");
    AddLine(obiekt, "endobj");
    if (znaczniki) AddLine(obiekt, "%FIN_OBJ/%");
    sPageBuffer.clear();
    zapiszObiekt(obiekt);
    QByteArray d;
    // The marker is a PDF comment line. Its size is passed on so that the recorded offset skips
    // it.
    const QByteArray znacznik = znaczniki ? QByteArray("%DEBUT_OBJ/%\r\n") : QByteArray();
    d = znacznik;
    AddLine(d, QByteArray::number(iStreamObject + 1) + " 0 obj");
    AddLine(d, QByteArray::number(dlugosc));
    AddLine(d, "endobj");
    if (znaczniki) AddLine(d, "%FIN_OBJ/%");
    zapiszObiekt(d, static_cast<int>(znacznik.size()));
}

// Resets the counters, writes the header and the info object, and opens the first page. Author,
// title and the other info texts must be set before this call, since they are written here.
void zrkPDF::PDFBeginDoc() {
    iPageNumber = 1;
    nbPage = 1;
    iObjectCount = 0;
    lByteCount = 0;
    aOffsets.clear();
    aPageObjects.clear();
    aImages.clear();
    aLinks.clear();
    aBookmarks.clear();
    sObjectBuffer.clear();
    if (!oOutput)
        throw BladPliku(75, sOutputError.isEmpty() ? QStringLiteral("Nie można utworzyć pliku PDF %1").arg(sFileName) : sOutputError,
                        QStringLiteral("zrkPDF"));
    zapisz("%PDF-1.3");
    // Read once, so that the creation and modification dates are equal.
    const QByteArray data = DataPdf(Teraz());
    QByteArray info;
    // Must be the first number given out: the trailer names object 1 as /Info, and the page
    // contents count on starting at 2.
    AddLine(info, QByteArray::number(++iObjectCount) + " 0 obj");
    AddLine(info, "<<");
    AddLine(info, "/Producer " + TekstInfo(sProducer));
    AddLine(info, "/Author " + TekstInfo(sAuthor));
    AddLine(info, "/CreationDate (" + data + ")");
    AddLine(info, "/Creator " + TekstInfo(sCreator));
    AddLine(info, "/Keywords " + TekstInfo(sKeywords));
    AddLine(info, "/Subject " + TekstInfo(sSubject));
    AddLine(info, "/Title " + TekstInfo(sTitle));
    AddLine(info, "/ModDate (" + data + ")");
    AddLine(info, ">>");
    AddLine(info, "endobj");
    zapiszObiekt(info);
    otworzStrumien();
}

// Moves on to the format slot of the next page and writes nothing to the file. The new slot
// inherits the previous size, so a format set between this call and PDFNewPage applies to the
// coming page.
void zrkPDF::PDFEndPage() {
    ++iFormatSlot;
    while (aPageWidth.size() < iFormatSlot) {
        aPageWidth.append(aPageWidth.value(aPageWidth.size() - 1, 595.28));
        aPageHeight.append(aPageHeight.value(aPageHeight.size() - 1, 841.89));
    }
    // A slot filled with 0 by one of the format setters takes both sides from the slot before it.
    if (aPageWidth[iFormatSlot - 1] <= 0) {
        aPageWidth[iFormatSlot - 1] = aPageWidth[iFormatSlot - 2];
        aPageHeight[iFormatSlot - 1] = aPageHeight[iFormatSlot - 2];
    }
    DrawWatermark();
}

// Closes and writes the current page, then opens a stream for the next one. The page size is not
// touched here; that slot is moved by PDFEndPage.
void zrkPDF::PDFNewPage() {
    dPosX = iLeftMargin;
    dPosY = iTopMargin;
    ++iPageNumber;
    zamknijStrumien(true);
    otworzStrumien();
    dodaj("%DEBUT_OBJ/%");
    DrawWatermark();
}

// Writes the last page and then the shared objects: fonts, page tree, resources, images, pages,
// bookmarks, catalog and the cross-reference table. Objects refer to later ones by numbers worked
// out in advance, so the order of the blocks must not change.
void zrkPDF::PDFEndDoc() {
    DrawWatermark();
    zamknijStrumien(false);
    const int n = iPageNumber;

    // Fonts.
    QList<int> czcionki;
    for (int j = 0; j < aAfmNames.size(); ++j) {
        const int N = ++iObjectCount;
        czcionki << N;
        const CzcionkaStandardowa* st = czcionkaStandardowa(aAfmNames[j]);
        // Symbol fonts keep their built-in encoding; the dictionary for letters is written for the
        // other fonts alone.
        const bool symbole = (st && st->symboliczna) || aAfmNames[j].startsWith(QLatin1String("Symbol"))
                          || aAfmNames[j].startsWith(QLatin1String("ZapfDingbats"));
        QByteArray o;
        AddLine(o, QByteArray::number(N) + " 0 obj");
        AddLine(o, "<< /Type /Font");
        AddLine(o, "/Subtype /Type1");
        // The number follows the place in aAfmNames, and the resources below repeat it, so the
        // list must stay the same while a document is being drawn.
        AddLine(o, "/Name /F" + QByteArray::number(j + 1));
        AddLine(o, "/BaseFont /" + aAfmNames[j].toLatin1());
        if (!symbole) AddLine(o, "/Encoding " + SlownikKodowania());
        AddLine(o, ">>");
        AddLine(o, "endobj");
        zapiszObiekt(o);
    }

    // Pages.
    const int P = ++iObjectCount;
    // Fixes the numbers ahead: resources at P + 1, images at R + 1 to R + I, pages from R + I + 1.
    // One page with 14 fonts and no images gives fonts 4 to 17, P = 18, R = 19 and the page as 20.
    // An object added between these blocks would break /Kids and /XObject.
    const int R = P + 1;
    const int I = static_cast<int>(aImages.size());
    QByteArray o = "%DEBUT_OBJ/%\r\n";
    const int znacznik = static_cast<int>(o.size());
    AddLine(o, QByteArray::number(P) + " 0 obj");
    AddLine(o, "<< /Type /Pages");
    AddLine(o, "/Kids [");
    for (int k = 1; k <= n; ++k) AddLine(o, QByteArray::number(R + I + k) + " 0 R");
    AddLine(o, "]");
    AddLine(o, "/Count " + QByteArray::number(n));
    AddLine(o, ">>");
    AddLine(o, "endobj");
    zapiszObiekt(o, znacznik);

    // Resources.
    iObjectCount = R;
    o.clear();
    AddLine(o, QByteArray::number(R) + " 0 obj");
    AddLine(o, "<< /ProcSet [ /PDF /Text /ImageC]");
    AddLine(o, "/XObject << ");
    for (int i = 1; i <= I; ++i) AddLine(o, "/ImgJPEG" + QByteArray::number(i) + " " + QByteArray::number(R + i) + " 0 R");
    AddLine(o, ">>");
    AddLine(o, "/Font << ");
    for (int j = 0; j < czcionki.size(); ++j)
        AddLine(o, "/F" + QByteArray::number(j + 1) + " " + QByteArray::number(czcionki[j]) + " 0 R ");
    AddLine(o, ">>");
    AddLine(o, ">>");
    AddLine(o, "endobj");
    zapiszObiekt(o);

    // Images.
    for (int i = 1; i <= I; ++i) {
        const ObrazJpeg& r = aImages[i - 1];
        const int N = ++iObjectCount;
        o.clear();
        AddLine(o, QByteArray::number(N) + " 0 obj");
        AddLine(o, "<</Type /XObject");
        AddLine(o, "/Subtype /Image");
        AddLine(o, "/Filter [/DCTDecode ]");
        AddLine(o, "/Width " + QByteArray::number(r.szerokosc));
        AddLine(o, "/Height " + QByteArray::number(r.wysokosc));
        AddLine(o, "/ColorSpace /" + r.przestrzen.toLatin1());
        AddLine(o, "/BitsPerComponent " + QByteArray::number(r.bityNaSkladowa));
        // The JPEG bytes go in unchanged, and DCTDecode lets the viewer decode them. The CR LF
        // that AddLine puts after them is not part of the length.
        AddLine(o, "/Length " + QByteArray::number(r.dane.size()));
        AddLine(o, "/Name /ImgJPEG" + QByteArray::number(i) + ">>");
        AddLine(o, "stream");
        AddLine(o, r.dane);
        AddLine(o, "endstream");
        AddLine(o, "endobj");
        zapiszObiekt(o);
    }

    // Page objects.
    aPageObjects.clear();
    for (int k = 1; k <= n; ++k) {
        const int N = ++iObjectCount;
        // Collected for the catalog, which opens the document at the first of them.
        aPageObjects << N;
        // A page whose format was never set takes the last one set.
        const double w = aPageWidth.value(std::min<int>(k, aPageWidth.size()) - 1);
        const double h = aPageHeight.value(std::min<int>(k, aPageHeight.size()) - 1);
        o.clear();
        AddLine(o, QByteArray::number(N) + " 0 obj");
        AddLine(o, "<< /Type /Page");
        AddLine(o, "/Parent " + QByteArray::number(P) + " 0 R");
        AddLine(o, "/MediaBox [ 0 0 " + LiczbaOgolna(w) + " " + LiczbaOgolna(h) + "]");
        AddLine(o, "/Resources " + QByteArray::number(R) + " 0 R");
        const QList<Link> linki = aLinks.value(k);
        if (!linki.isEmpty()) {
            QByteArray a = "/Annots [";
            for (const Link& l : linki) {
                // The stored y is the upper edge counted from the bottom of the page, so the lower
                // edge is y - h.
                a += "<</Type /Annot /Subtype /Link /Rect [" + LiczbaOgolna(l.x) + " " + LiczbaOgolna(l.y) + " "
                   + LiczbaOgolna(l.x + l.w) + " " + LiczbaOgolna(l.y - l.h) + "] /Border [0 0 0] ";
                // Without a target the annotation is closed with no action.
                a += l.cel.isEmpty() ? QByteArray(">>") : "/A <</S /URI /URI " + TekstInfo(l.cel) + ">>>>";
                a += "\r\n";
            }
            AddLine(o, a + "]");
        }
        AddLine(o, "/Contents " + QByteArray::number(2 * k) + " 0 R");
        AddLine(o, ">>");
        AddLine(o, "endobj");
        AddLine(o, "%FIN_OBJ/%");
        zapiszObiekt(o);
    }

    // Has to run before the catalog takes its number and before iOutlineRoot is read below.
    PutBookmarks();

    // Catalog.
    const int C = ++iObjectCount;
    const QByteArray F1 = QByteArray::number(aPageObjects.value(0));
    o.clear();
    AddLine(o, QByteArray::number(C) + " 0 obj");
    AddLine(o, "<<");
    AddLine(o, "/Type /Catalog");
    AddLine(o, "/Pages " + QByteArray::number(P) + " 0 R");
    // An unset zoom counts as 0, the whole page. 1 fits the width and 2 is full size; any other
    // value is a percentage, so 75 is written as a factor of 0.75.
    const qint32 z = vZoomMode.value_or(0);
    if (z == 0) AddLine(o, "/OpenAction [" + F1 + " 0 R /Fit]");
    else if (z == 1) AddLine(o, "/OpenAction [" + F1 + " 0 R /FitH null]");
    else if (z == 2) AddLine(o, "/OpenAction [" + F1 + " 0 R /XYZ null null 1]");
    else AddLine(o, "/OpenAction [" + F1 + " 0 R /XYZ null null " + FormatDecimal(z / 100.0, 2) + "]");
    switch (vLayoutMode.value_or(0)) {
    case 0: AddLine(o, "/PageLayout /SinglePage"); break;
    case 1: AddLine(o, "/PageLayout /OneColumn"); break;
    case 2: AddLine(o, "/PageLayout /TwoColumnLeft"); break;
    default: break;
    }
    // One page mode: the outline panel when there is an outline to show, else thumbnails.
    const bool konspekt = boUseOutlines && iOutlineRoot > 0;
    if (konspekt) {
        AddLine(o, "/Outlines " + QByteArray::number(iOutlineRoot) + " 0 R");
        AddLine(o, "/PageMode /UseOutlines");
    } else if (boUseThumbs) {
        AddLine(o, "/PageMode /UseThumbs");
    }
    if (boViewerPref) {
        AddLine(o, "/ViewerPreferences<<");
        // Each decimal digit switches one option on, in any order: 613 gives DisplayDocTitle,
        // HideToolbar and HideWindowUI.
        const QString cyfry = QString::number(vViewerPref);
        const std::pair<char, const char*> opcje[] = {{'2', "/HideMenubar true"}, {'1', "/HideToolbar true"},
                                                      {'3', "/HideWindowUI true"}, {'6', "/DisplayDocTitle true"},
                                                      {'5', "/CenterWindow true"}, {'4', "/FitWindow true"}};
        for (const auto& [c, linia] : opcje)
            if (cyfry.contains(QLatin1Char(c))) AddLine(o, linia);
        AddLine(o, ">>");
    }
    AddLine(o, ">>");
    AddLine(o, "endobj");
    zapiszObiekt(o);

    // Cross-reference table and trailer.
    const qint64 xref = lByteCount;
    // One more than the highest object number, because the table also has the free entry 0.
    const QByteArray Size = QByteArray::number(C + 1);
    o.clear();
    AddLine(o, "xref");
    AddLine(o, "0 " + Size);
    AddLine(o, "0000000000 65535 f");
    // Each entry must be exactly 20 bytes: 10 digits, a space, 5 digits, a space, n and CR LF.
    // Object 1 follows the 10 bytes of the header line, so its entry is "0000000010 00000 n".
    for (int k = 1; k <= C; ++k) AddLine(o, QByteArray::number(aOffsets.value(k - 1)).rightJustified(10, '0') + " 00000 n");
    AddLine(o, "trailer");
    AddLine(o, "<< /Size " + Size);
    AddLine(o, "/Root " + QByteArray::number(C) + " 0 R");
    AddLine(o, "/Info 1 0 R");
    AddLine(o, ">>");
    AddLine(o, "startxref");
    // No line end is added here because zapisz supplies it.
    o += QByteArray::number(xref);
    zapisz(o);
    zapisz("%%EOF");
    // Completes the output file, so it must follow the last write. An exception before this point
    // leaves the document unfinished. The output is then released, and another document needs a
    // new PDFFileName call.
    oOutput->zatwierdz();
    oOutput.reset();
    nbPage = n;

    if (boShowConfirm) MsgBox(QStringLiteral("PDF file generated."), Przyciski::OK, Ikona::Brak, QStringLiteral("Generated PDF file - ") + Wersja);
    // Comes after the output is completed and released, so the viewer opens the finished file.
    if (boOpenViewer) processes().otworzDokument(sOutputPath);
}

} // namespace klient::pdf
