/*
 * Builds a PDF in memory page by page and writes it out object by object. The calls go in a fixed
 * order: PDFFileName opens the output, PDFBeginDoc writes the header and starts page 1, PDFEndPage
 * and PDFNewPage lead from one page to the next, and PDFEndDoc writes the shared objects and
 * completes the file. Page content gathers in sPageBuffer, while links and images wait in lists
 * until the end. Object numbers, the byte count and the recorded offsets tie all the writing
 * together and must stay in step, or the cross-reference table would point to the wrong places.
 */
#pragma once
// zrkPDF: a self-contained PDF 1.3 writer with an interface of its own. Positions are
// in the user unit (pt, mm, cm) with the origin at the top left of the page, y
// downwards; the writer flips them. Drawing appends to the current page's content;
// pages are written at each page change, everything else at PDFEndDoc.
//
// Fonts are the standard Type 1 fonts, measured from the AFM files found in a folder
// (by glyph name, so Polish letters measure right) or, without AFM files, from the
// built-in metrics of the 14 standard fonts. Text uses the same encoding as
// clsPDFCreator: Windows-1250 over WinAnsi.
//
// A bad setting shows a message titled "... - zrkPDF 1.0" through the Dialogs seam and
// falls back to a default; file failures are thrown as BladPliku.
#include "pdf/ObrazJpeg.h"

#include "common/base/ZapisPliku.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace klient::pdf {

// Colour components, black by default. They are signed 16-bit, so the type itself does not hold
// them to 0 to 255.
struct RGBColor {
    qint16 Red = 0, Green = 0, Blue = 0;
};

class zrkPDF {
public:
    zrkPDF();
    ~zrkPDF();
    // Copying is ruled out because an object owns its open output file, and the byte count and
    // offsets describe that one file.
    zrkPDF(const zrkPDF&) = delete;
    zrkPDF& operator=(const zrkPDF&) = delete;

    // Settings and state.
    void PDFInit();
    // Only stores the folder. The fonts are read from it at the next PDFInit, or at once by
    // calling PDFLoadAfm instead.
    void PDFPathConfiguration(const QString& sPathConfig) { sAfmPath = sPathConfig; }
    void PDFLoadAfm(const QString& sPathAFM);
    QStringList afmNames() const { return aAfmNames; }
    // The value is read digit by digit in PDFEndDoc, so 12 hides both the toolbar (1) and the menu
    // bar (2).
    void PDFSetViewerPreferences(qint32 v) { vViewerPref = v; boViewerPref = true; }
    void PDFWatermark(const QString& s) { sWatermark = s; boWatermark = true; }
    // Taken without a check; PDFEndDoc gives 0, 1 and 2 a meaning of their own and reads the rest
    // as a percentage.
    void PDFSetZoomMode(qint32 z) { vZoomMode = z; }
    std::optional<qint32> PDFGetZoomMode() const { return vZoomMode; }
    void PDFUseThumbs(bool b) { boUseThumbs = b; }
    // Takes effect if the document has an outline; otherwise PDFEndDoc falls back to the
    // thumbnails setting.
    void PDFUseOutlines(bool b) { boUseOutlines = b; }
    void PDFSetLayoutMode(qint32 tryb);
    std::optional<qint32> PDFGetLayoutMode() const { return vLayoutMode; }
    void PDFSetUnit(qint32 jednostka);
    QString PDFGetUnit() const;
    void PDFOrientation(qint32 orientacja);
    void PDFFormatPage(qint32 kod);
    void PDFFormatPage(const QList<double>& rozmiar);
    qint16 PDFPageNumber() const { return iPageNumber; }
    // Is -1 until PDFBeginDoc sets it to 1; PDFEndDoc sets it to the final count. During drawing,
    // PDFPageNumber is the one that PDFNewPage advances.
    int PDFNbPage() const { return nbPage; }
    void PDFProducer(const QString& s) { sProducer = s; }
    void PDFSubject(const QString& s) { sSubject = s; }
    void PDFKeywords(const QString& s) { sKeywords = s; }
    void PDFCreator(const QString& s) { sCreator = s; }
    void PDFAuthor(const QString& s) { sAuthor = s; }
    void PDFTitle(const QString& s) { sTitle = s; }
    void PDFFileName(const QString& nazwa);
    QString PDFGetFileName() const { return sFileName; }
    void PDFConfirm(bool b) { boShowConfirm = b; }
    void PDFView(bool b) { boOpenViewer = b; }
    void PDFPageHeight(double h);
    void PDFPageWidth(double w);
    // In points, not in the user unit, and for the slot iFormatSlot, which after PDFEndPage
    // already belongs to the next page. A slot that does not exist gives 0.
    double PDFGetPageHeight() const { return aPageHeight.value(iFormatSlot - 1); }
    double PDFGetPageWidth() const { return aPageWidth.value(iFormatSlot - 1); }
    // Margins are kept as whole user units: 1.4 becomes 1 and, in centimetres, 0.4 becomes 0. A
    // value outside the 16-bit range throws. For finer margins choose a smaller unit first.
    void PDFSetLeftMargin(double v) { iLeftMargin = naCalkowita(v); }
    void PDFSetRightMargin(double v) { iRightMargin = naCalkowita(v); }
    void PDFSetTopMargin(double v) { iTopMargin = naCalkowita(v); }
    void PDFSetBottomMargin(double v) { iBottomMargin = naCalkowita(v); }
    void PDFSetCellMargin(double v) { iCellMargin = naCalkowita(v); }
    double PDFGetLeftMargin() const { return iLeftMargin; }
    double PDFGetRightMargin() const { return iRightMargin; }
    double PDFGetTopMargin() const { return iTopMargin; }
    double PDFGetBottomMargin() const { return iBottomMargin; }
    double PDFGetCellMargin() const { return iCellMargin; }
    // Pass -1 as prawy or dolny to repeat the left or top margin; both arguments come back with
    // the value used.
    void PDFSetMargins(qint16 lewy, qint16 gorny, qint16& prawy, qint16& dolny);
    // Rounded to a whole unit, and throws if the position is out of the 16-bit range. pozycjaX and
    // pozycjaY give the exact position.
    qint16 PDFGetX() const { return naCalkowita(dPosX); }
    qint16 PDFGetY() const { return naCalkowita(dPosY); }
    void PDFSetLineStyle(qint32 styl);
    void PDFSetLineWidth(double w) { dLineWidth = w; }
    void PDFSetDrawMode(qint32 tryb);

    // Document output.
    void PDFBeginDoc();
    void PDFEndPage();
    void PDFNewPage();
    void PDFEndDoc();

    // Drawing, colours and links.
    void PDFDrawLine(double x1, double y1, double x2, double y2);
    void PDFDrawLineHor(double x, double y, double w);
    void PDFDrawLineVer(double x, double y, double h);
    void PDFDrawRectangle(double x, double y, double w, double h, const QString& URLLink = QString());
    void PDFDrawEllipse(double x, double y, double rx, double& ry, const QString& URLLink = QString());
    void PDFDrawPolygon(const QList<double>& punkty);
    void PDFSetTextColor(const QString& html);
    void PDFSetTextColor(const QList<int>& rgb);
    void PDFSetTextColor(qint64 kolor);
    void PDFSetLineColor(const QString& html);
    void PDFSetLineColor(const QList<int>& rgb);
    void PDFSetLineColor(qint64 kolor);
    void PDFSetDrawColor(const QString& html);
    void PDFSetDrawColor(const QList<int>& rgb);
    void PDFSetDrawColor(qint64 kolor);
    QString PDFGetTextColor() const { return sTextColor; }
    QString PDFGetLineColor() const { return sLineColor; }
    QString PDFGetDrawColor() const { return sDrawColor; }
    void PDFLink(double& x, double& y, const QString& str_Text, QString& str_Link);

    // Text, cells and fonts. Family 0 Helvetica, 1 Courier, 2 Times, 3 Symbol,
    // 4 ZapfDingbats; style digits 1 italic, 2 bold, 3 underline.
    void PDFSetFont(qint32 rodzina, qint16 rozmiar, qint32 styl);
    void PDFSetAlignement(qint32 kod);
    QString PDFGetAlignement() const;
    // Stored with the sign turned, so code that reads dRotation sees the opposite of the angle
    // given here.
    void PDFSetRotation(double kat) { dRotation = -kat; }
    double PDFTextHeight() const { return iFontSize * dScale; }
    void PDFTextOut(const QString& tekst, double& x, double& y);
    void PDFSetBorder(qint32 kod);
    void PDFSetFill(bool b) { boFill = b; }
    void PDFCell(const QString& tekst, double x, double y, double w, double h, const QString& URLLink = QString());
    double PDFGetStringWidth(const QString& tekst, QString& czcionka, qint16 rozmiar);

    // JPEG images. A refused file shows a message and places nothing.
    double PDFImageWidth(const QString& plik);
    double PDFImageHeight(const QString& plik);
    void PDFImage(const QString& plik, double x, double y, double& w, double& h, const QString& URLLink = QString());

    // Bookmarks. A y of -1 takes the current position.
    void PDFSetBookmark(const QString& tekst, qint16 poziom, double& y);

    // Font name chosen by PDFSetFont, e.g. "Helvetica-Bold".
    const QString& nazwaCzcionki() const { return sFontName; }
    bool kursywa() const { return boItalic; }
    bool pogrubienie() const { return boBold; }
    bool podkreslenie() const { return boUnderline; }
    qint16 rozmiarCzcionki() const { return iFontSize; }
    // The content of the open page as gathered so far; it is emptied at each page change and by
    // PDFEndDoc.
    QByteArray trescStrony() const { return sPageBuffer; }
    double pozycjaX() const { return dPosX; }
    double pozycjaY() const { return dPosY; }

private:
    // A clickable area in page coordinates, with y as its upper edge counted from the bottom. An
    // empty cel gives an annotation without an action.
    struct Link { double x, y, w, h; QString cel; };
    // The five links between records start at -1, which cannot be a list index and so means none.
    struct BookmarkRecord { QString Text; int Level; double Y; int Page; int Parent = -1, First = -1, Last = -1, Next = -1, Prev = -1; };
    // One width for each of the 256 byte codes, zero until filled in.
    struct Metryki { std::array<int, 256> szer{}; };

    static qint16 naCalkowita(double v);
    static void AddLine(QByteArray& bufor, const QByteArray& linia) { bufor += linia + "\r\n"; }
    // Adds to the open page. PDFBeginDoc clears this buffer when it opens page 1, so anything
    // drawn earlier is lost.
    void dodaj(const QByteArray& linia) { AddLine(sPageBuffer, linia); }
    static RGBColor SplitRGB(qint64 n);
    static RGBColor HtmlColor(const QString& tekst);
    static QByteArray ColorOperator(const RGBColor& c, const char* rodzaj);
    void ustawKolor(const char* rodzaj, const std::optional<RGBColor>& kolor, const QString& tekst);
    QByteArray UnderlineRect(int komorka, const QByteArray& tekst, double x, double y);
    void RotatedText(double x, double y, const QString& tekst, double kat);
    void DrawWatermark();
    // Page height in points, with A4 as the fallback for a slot that does not exist.
    double H() const { return aPageHeight.value(iFormatSlot - 1, 841.89); }
    QByteArray X(double x) const;
    QByteArray Y(double y) const;
    // Adds a step to the current path and paints nothing; a painting operator has to follow.
    void PathMove(double x, double y) { dodaj(X(x) + " " + Y(y) + " m"); }
    void PathLine(double x, double y) { dodaj(X(x) + " " + Y(y) + " l"); }
    QByteArray kolorySsztaltu() const;
    QByteArray malowanie(bool prostokat) const;
    void AddLink(double x, double y, double w, double h, const QString& tekst, const QString& cel);
    void ObjectLink(const QString& url, const char* rodzaj, double x, double y);
    void komunikat(const QString& temat, const QString& tekst) const;
    int numerCzcionki(const QString& nazwa);
    const Metryki& metryki(const QString& nazwa);
    double szerokosc(const QByteArray& bajty, const QString& czcionka, int rozmiar);
    void CellLine(const QByteArray& tekst, double x, double y, double w, double h, const QString& link);
    std::optional<ObrazJpeg> ReadJpeg(const QString& sciezka);
    bool sprawdzNazwe(const QString& sciezka) const;

    void zapisz(const QByteArray& bufor, int dlugoscZnacznika = 0);
    // dlugoscZnacznika is the number of bytes before the object's number, 0 when the buffer starts
    // with it.
    void zapiszObiekt(const QByteArray& bufor, int dlugoscZnacznika = 0);
    void otworzStrumien();
    void zamknijStrumien(bool znaczniki);
    void PutBookmarks();

    QString sAfmPath;
    QStringList aAfmNames;
    bool wbudowaneCzcionki = false;
    // Widths by font name, emptied when PDFLoadAfm takes a new set of fonts.
    QHash<QString, Metryki> metrykiCzcionek;
    QList<BookmarkRecord> aBookmarks;
    // Object number of the outline; 0 means there is none, and the catalog then leaves it out.
    int iOutlineRoot = 0;
    // Object number of page k at index k - 1, filled in by PDFEndDoc.
    QList<int> aPageObjects;
    std::unique_ptr<ZapisPliku> oOutput;   // the document is put in place only when finished
    QString sOutputError;                  // why the file could not be made
    QString sOutputPath;
    // Points in one user unit: 1 for points, about 2.835 for millimetres and 28.35 for
    // centimetres.
    double dScale = 72 / 2.54;
    // Counts from 1 and selects the entry at iFormatSlot - 1 in the page size lists. PDFEndPage
    // moves it, not PDFNewPage.
    int iFormatSlot = 1;
    double dWordSpacing = 0;
    double dPosX = 1, dPosY = 1;
    double dImageWidth = 0, dImageHeight = 0;
    double dLinkX = 0, dLinkY = 0;
    QByteArray sLinkText;
    QString sLastShape;
    qint32 lLastWidth = 0;
    QString sFontFamily;
    QString sTextColor = QStringLiteral("0 g"), sLineColor = QStringLiteral("0 G"), sDrawColor = QStringLiteral("0 g");
    QString sAlignment;
    QString sBorder;
    bool boFill = false;
    QByteArray sLineStyle;
    double dLineWidth = 0.567;
    QString sDrawMode;
    // An empty value means never set, and PDFEndDoc then treats it as 0.
    std::optional<qint32> vZoomMode, vLayoutMode;
    qint32 vViewerPref = 0;
    bool boViewerPref = false;
    bool boWatermark = false;
    QString sWatermark;
    double dRotation = 0;
    QString sFontName;
    qint16 iFontSize = 0;
    bool boUnderline = false, boItalic = false, boBold = false;
    bool boShowConfirm = false, boOpenViewer = false, boUseThumbs = false, boUseOutlines = false, boLinkImage = false;
    qint16 iLeftMargin = 1, iTopMargin = 1, iRightMargin = 1, iBottomMargin = 1, iCellMargin = 3;
    QString sFileName;
    QString sTitle, sAuthor, sCreator, sKeywords, sSubject, sProducer;
    qint16 iPageNumber = 0;
    int nbPage = -1;
    // Sizes in points. The two lists must have the same length, since a slot is checked against
    // one and used in both.
    QList<double> aPageWidth, aPageHeight;
    // The last object number given out. otworzStrumien raises it by two, reserving the length
    // object before it is written.
    int iObjectCount = 0;
    // Bytes written so far, and so the offset of whatever is written next.
    qint64 lByteCount = 0;
    // The offset of object number k is at index k - 1.
    QList<qint64> aOffsets;
    // Keyed by page number counting from 1, as PDFEndDoc looks them up.
    QHash<int, QList<Link>> aLinks;
    // The image at index i - 1 is named /ImgJPEG followed by i, so entries must not be reordered
    // once a page refers to them.
    QList<ObrazJpeg> aImages;
    // The opening lines of the page's stream object, kept apart from the content so that the
    // length can be measured on sPageBuffer alone.
    QByteArray sObjectBuffer;
    QByteArray sPageBuffer;
    // Object number of the open page's content; the next number belongs to its length.
    int iStreamObject = 0;
};

} // namespace klient::pdf
