/*
 * Exercises zrkPDF through its public calls and checks the result at three depths: the values its
 * getters return, the exact bytes it appends to a page, and the finished file as read back by PDF
 * tools. The Zrk fixture fixes the clock and records message boxes and opened files, so dates,
 * messages and side effects can be compared exactly. Tests that draw set a file name first, then
 * call PDFBeginDoc, and call PDFEndDoc only when the file itself is examined. Until then the page
 * content is read through trescStrony while the page is still open.
 */
#include <gtest/gtest.h>

#include "NarzedziaPdf.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "pdf/zrkPDF.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

using namespace klient;
using namespace klient::pdf;
using namespace klient::test;

namespace {

class Zrk : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        // The zone offset of 3600 seconds is what the document test later reads back as "+01" in
        // the creation and modification dates.
        ustawZegar(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30), QTimeZone(3600)));
        // The pointer form of dynamic_cast yields null if the installed dialogs are of another
        // type, so okna is usable only while ScriptedDialogs are in place.
        okna = dynamic_cast<ScriptedDialogs*>(&dialogs());
        procesy = &zainstalujRejestrProcesow();
    }
    void TearDown() override {
        // Withdraws the registry installed in SetUp before the base class is torn down, the
        // reverse of the order in which they were set up.
        installProcesses(nullptr);
        KlientTest::TearDown();
    }
    QString plik(const QString& n) const { return QDir(katalog()).filePath(n); }
    // Lines appended to the page by `rysuj`, on a fresh page in points.
    template <class F>
    QByteArray linie(F&& rysuj) {
        // The document is begun but not ended: the result is the open page's content, returned by
        // value before pdf goes out of scope. Unit 0 makes coordinates plain points, and the width
        // of 1 is the "1.00 w" in the expected shapes.
        zrkPDF pdf;
        pdf.PDFSetUnit(0);
        pdf.PDFSetLineWidth(1);
        pdf.PDFFileName(plik(QStringLiteral("linie.pdf")));
        pdf.PDFBeginDoc();
        rysuj(pdf);
        return pdf.trescStrony();
    }
    ScriptedDialogs* okna = nullptr;
    RejestrProcesow* procesy = nullptr;
};

TEST_F(Zrk, NewObjectDefaults) {
    zrkPDF pdf;
    EXPECT_EQ(pdf.PDFGetUnit(), QStringLiteral("cm"));
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 841.89);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 1);
    EXPECT_EQ(pdf.PDFGetCellMargin(), 3);
    EXPECT_EQ(pdf.PDFGetX(), 1);
    EXPECT_EQ(pdf.PDFGetY(), 1);
    EXPECT_EQ(pdf.PDFNbPage(), -1);
    EXPECT_EQ(pdf.afmNames().size(), 14) << "no AFM files: the standard fonts";
    // The right and bottom margins are passed by reference, and -1 asks for the value of the
    // opposite side: right takes the left 2, bottom takes the top 3.
    qint16 prawy = -1, dolny = -1;
    pdf.PDFSetMargins(2, 3, prawy, dolny);
    EXPECT_EQ(prawy, 2);
    EXPECT_EQ(dolny, 3);
    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Ordinary rounding away
    // from zero would give 3 for the first.
    pdf.PDFSetLeftMargin(2.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 2);
    pdf.PDFSetLeftMargin(3.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 4);
    pdf.PDFFormatPage(1);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 1190.55);
    pdf.PDFFormatPage(QList<double>{300.5, 400.25});
    EXPECT_EQ(pdf.PDFGetPageWidth(), 300.5);
    // Format 0 brings back the standard page after the custom size. Orientation 0 then lays it on
    // its side with whole numbers, 842 by 595, and not with 841.89 and 595.28 swapped.
    pdf.PDFFormatPage(0);
    pdf.PDFOrientation(0);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 842);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 595);
    pdf.PDFSetFont(2, 12, 12);
    EXPECT_EQ(pdf.nazwaCzcionki(), QStringLiteral("Times-BoldItalic"));
    // The style is read by digits: 1 slants, 2 emboldens, and 12 and 21 both do both. The slanted
    // suffix depends on the family, Italic for Times but Oblique for Helvetica, and an upright
    // Symbol has no suffix at all.
    const struct { qint32 rodzina, styl; const char* nazwa; } czcionki[] = {
        {2, 0, "Times-Roman"}, {2, 1, "Times-Italic"}, {0, 1, "Helvetica-Oblique"}, {1, 2, "Courier-Bold"},
        {4, 21, "ZapfDingbats-BoldOblique"}, {3, 0, "Symbol"}};
    for (const auto& c : czcionki) {
        pdf.PDFSetFont(c.rodzina, 10, c.styl);
        EXPECT_EQ(pdf.nazwaCzcionki(), QString::fromLatin1(c.nazwa));
    }
    EXPECT_TRUE(okna->pokazane.empty());
}

TEST_F(Zrk, BadSettingsAreAnsweredWithAMessageAndAFallback) {
    zrkPDF pdf;
    // Each setter below gets a value outside its range. None throws: the call shows one message
    // and falls back to a default, which the getter after it confirms where there is one.
    pdf.PDFSetUnit(7);
    EXPECT_EQ(pdf.PDFGetUnit(), QStringLiteral("cm"));
    pdf.PDFSetLayoutMode(4);
    EXPECT_EQ(pdf.PDFGetLayoutMode(), 0);
    pdf.PDFOrientation(5);
    // The orientation fallback sets the whole-number width 595, while the format fallback two
    // lines below sets 595.28, so the last of the two calls decides the page size.
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595);
    pdf.PDFFormatPage(9);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    pdf.PDFSetDrawMode(3);
    // Both the family 7 and the style 13 are out of range, yet only the family produces a message;
    // the style quietly ends up neither bold nor slanted.
    pdf.PDFSetFont(7, 10, 13);
    EXPECT_EQ(pdf.nazwaCzcionki(), QStringLiteral("Times-Roman"));
    EXPECT_FALSE(pdf.pogrubienie());
    pdf.PDFSetAlignement(9);
    EXPECT_EQ(pdf.PDFGetAlignement(), QStringLiteral("Left"));
    pdf.PDFSetLineStyle(7);
    pdf.PDFSetTextColor(QStringLiteral("red"));
    EXPECT_EQ(pdf.PDFGetTextColor(), QStringLiteral("0.000 0.000 0.000 rg"));
    pdf.PDFSetLineColor(QStringLiteral("blue"));
    pdf.PDFSetDrawColor(QStringLiteral("x"));
    // The list is in call order and is compared character for character, so wording, spacing and
    // the CR LF breaks are all part of the expected behaviour.
    const QStringList oczekiwane = {
        "Error in measurement unit - zrkPDF 1.0|Incorrect Unit of Measure : 7.\r\nUsing centimeter ",
        "Layout Mode - zrkPDF 1.0|Layout incorrect : 4.\r\nLayout will be set to simple single page.",
        "Error in orientation - zrkPDF 1.0|Orientation set incorrectly: 5.\r\nOrientation set to portrait.",
        "Format Page - zrkPDF 1.0|Format page set incorrectly : 9.\r\nFormat page set to A4.",
        "Object Rectangle - zrkPDF 1.0|Draw Mode set incorrectly : 3.\r\nDraw mode set to normal",
        "Font name - zrkPDF 1.0|Font name set incorrectly : 7.\r\nFont set to Times New Roman.",
        "Alignment - zrkPDF 1.0|Invalid alignment set. : 9.\r\nUsing left alignment.",
        "Line Style - zrkPDF 1.0|Line style set incorrectly : 7.\r\nLine style set to solid.",
        "Text Color zrkPDF 1.0|Invalid HTMl color setred.\r\nSet color to  black.",
        "Line Color - zrkPDF 1.0|Invalid line color set blue.\r\nSetting line color to black.",
        "Draw Color - zrkPDF 1.0|Invalid Draw Color set x.\r\nUsing black.",
    };
    QStringList pokazane;
    for (const auto& k : okna->pokazane) {
        pokazane << k.tytul + QLatin1Char('|') + k.tekst;
        EXPECT_EQ(k.ikona, Ikona::Stop);
    }
    EXPECT_EQ(pokazane, oczekiwane);
}

TEST_F(Zrk, ColoursAndDashes) {
    zrkPDF pdf;
    // Two hex digits give one component divided by 255, so 80 is 128 / 255 = 0.502, and letter
    // case does not matter. With eight digits the last six count: from FF8000AA the leading FF is
    // passed over and AA gives 170 / 255 = 0.667.
    const struct { QString html; const char* op; } html[] = {
        {QStringLiteral("#FF8000"), "1.000 0.502 0.000 rg"}, {QStringLiteral("#ff8000"), "1.000 0.502 0.000 rg"},
        {QStringLiteral("#FF8000AA"), "0.502 0.000 0.667 rg"}};
    for (const auto& c : html) {
        pdf.PDFSetDrawColor(c.html);
        EXPECT_EQ(pdf.PDFGetDrawColor(), QString::fromLatin1(c.op));
    }
    // In a numeric colour the lowest byte is red, so 255 is pure red. Line colours end in the
    // stroking operator RG, text and draw colours in the filling operator rg.
    pdf.PDFSetLineColor(qint64{255});
    EXPECT_EQ(pdf.PDFGetLineColor(), QStringLiteral("1.000 0.000 0.000 RG"));
    pdf.PDFSetTextColor(QList<int>{0, 0, 255});
    EXPECT_EQ(pdf.PDFGetTextColor(), QStringLiteral("0.000 0.000 1.000 rg"));
    // 16777216 is one more than three bytes can hold. It and the short "#ABC" throw, unlike a name
    // without "#", which is answered with a message and black; the blue set before survives both
    // failures.
    EXPECT_ANY_THROW(pdf.PDFSetTextColor(qint64{16777216}));
    EXPECT_ANY_THROW(pdf.PDFSetTextColor(QStringLiteral("#ABC")));
    EXPECT_EQ(pdf.PDFGetTextColor(), QStringLiteral("0.000 0.000 1.000 rg"));
    // Style 1 is 16 on and 8 off in the current unit. After the change to unit 2 the factor is 72
    // / 2.54, about 28.35, so 453.5 and 226.8 are written cut to 453 and 226. The style is chosen
    // again after the unit changes.
    const QByteArray kreski = linie([](zrkPDF& p) {
        p.PDFSetLineStyle(1);
        p.PDFDrawLine(0, 0, 1, 1);
        p.PDFSetUnit(2);
        p.PDFSetLineStyle(1);
        p.PDFDrawLine(0, 0, 1, 1);
    });
    EXPECT_TRUE(kreski.contains("[16 8 ] 0 d\r\n"));
    EXPECT_TRUE(kreski.contains("[453 226 ] 0 d\r\n"));
}

TEST_F(Zrk, ShapesAppendTheirLinesInPoints) {
    EXPECT_EQ(linie([](zrkPDF& p) {
                  // PDF measures y from the bottom of the page, so 20 from the top becomes 841.89
                  // - 20 = 821.89. The current position moves to the end of the line.
                  p.PDFDrawLine(10, 20, 110, 20);
                  EXPECT_EQ(p.pozycjaX(), 110);
                  EXPECT_EQ(p.pozycjaY(), 20);
              }),
              "%DEBUT_LN/%\r\n\r\n10.00 821.89 m\r\n110.00 821.89 l\r\n0 G\r\n1.00 w S\r\n%FIN_LN/%\r\n");
    EXPECT_EQ(linie([](zrkPDF& p) {
                  double ry = 100;
                  // The arguments are the bounding box: left 100, top 100, width 200, height 100,
                  // so the centre is (200, 150), or 691.89 from the bottom. Four Bézier curves
                  // form the outline, with control points at 0.55 of each radius: 0.55 * 100 = 55
                  // across and 0.55 * 50 = 27.5 up or down.
                  p.PDFDrawEllipse(100, 100, 200, ry);
                  // Drawing an ellipse leaves the text colour white, so a caller who writes text
                  // afterwards has to set the colour again.
                  EXPECT_EQ(p.PDFGetTextColor(), QStringLiteral("1.000 1.000 1.000 rg"));
                  EXPECT_EQ(p.pozycjaY(), 150);
              }),
              "0 G\r\n\r\n100.00 691.89 m\r\n100.00 719.39 145.00 741.89 200.00 741.89 c\r\n"
              "255.00 741.89 300.00 719.39 300.00 691.89 c\r\n300.00 664.39 255.00 641.89 200.00 641.89 c\r\n"
              "145.00 641.89 100.00 664.39 100.00 691.89 c\r\n1.00 w s\r\n");
    EXPECT_EQ(linie([](zrkPDF& p) {
                  p.PDFSetDrawMode(1);
                  // Draw mode 1 fills: the colour is written with "g" and the path ends in "f".
                  // The height is negative because the rectangle starts at its top edge and y
                  // grows upwards; the position ends at 10 + 50 = 60.
                  p.PDFDrawRectangle(10, 10, 100, 50);
                  EXPECT_EQ(p.pozycjaY(), 60);
              }),
              "%DEBUT_RECT/%\r\n0 g\r\n\r\n10.00 831.89 100.00 -50.00 re\r\n1.00 w f\r\n%FIN_RECT/%\r\n");
    // The list holds x, y pairs, and the first point is repeated at the end to close the outline.
    EXPECT_EQ(linie([](zrkPDF& p) { p.PDFDrawPolygon({10, 10, 50, 10, 30, 40}); }),
              "0 G\r\n%DEBUT_POLY/%\r\n\r\n10.00 831.89 m\r\n50.00 831.89 l\r\n30.00 801.89 l\r\n10.00 831.89 l\r\n1.00 w s\r\n%FIN_POLY/%\r\n");
    linie([](zrkPDF& p) {
        // A vertical size of 0 is replaced by the horizontal one and written back through the
        // reference, which gives a circle.
        double ry = 0;
        p.PDFDrawEllipse(0, 0, 40, ry);
        EXPECT_EQ(ry, 40);
        p.PDFSetLineColor(qint64{255});
        p.PDFDrawLineHor(0, 0, 10);
        // A horizontal line carries the line colour over into the draw colour, so a later filled
        // shape would be red as well.
        EXPECT_EQ(p.PDFGetDrawColor(), QStringLiteral("1.000 0.000 0.000 rg"));
        // Three numbers do not make whole pairs, so the call throws.
        EXPECT_ANY_THROW(p.PDFDrawPolygon({1, 2, 3}));
    });
}

TEST_F(Zrk, TextLinesInCentimetres) {
    zrkPDF pdf;
    pdf.PDFFileName(plik(QStringLiteral("t.pdf")));
    pdf.PDFBeginDoc();
    pdf.PDFSetFont(2, 10, 0);
    double x = 2, y = 3;
    pdf.PDFTextOut(QStringLiteral("Hello"), x, y);
    // One centimetre is 28.35 points. The plain text starts at 85.04, which is 3 cm: the given 2
    // plus one more, the size of the default left margin. The baseline is 841.89 - 85.04 = 756.85.
    EXPECT_EQ(pdf.trescStrony(), "q 0 g \r\n%DEBUT_TEXT/%\r\nBT\r\n85.04 756.85 Td\r\n/F1 10.00 Tf\r\n(Hello) Tj\r\nET\r\nQ\r\n%FIN_TEXT/%\r\n");
    pdf.PDFSetRotation(30);
    pdf.PDFTextOut(QStringLiteral("a(b)\\c"), x, y);
    // Rotated text is placed by a matrix of cos, sin, -sin, cos of 30 degrees, and its x is 56.69,
    // exactly 2 cm with nothing added. Brackets and backslashes are escaped because they have a
    // meaning inside a PDF string.
    EXPECT_TRUE(pdf.trescStrony().contains("0.86602 0.50000 -0.50000 0.86602 56.69 756.85 Tm\r\n/F1 10.00 Tf\r\n(a\\(b\\)\\\\c) Tj"))
        << pdf.trescStrony().toStdString();
    // Zero for both coordinates means carrying on from the current position, which is written back
    // into the arguments. It is saved before the call, since the call may move it.
    double x0 = 0, y0 = 0;
    const double px = pdf.pozycjaX(), py = pdf.pozycjaY();
    pdf.PDFTextOut(QStringLiteral("dalej"), x0, y0);
    EXPECT_EQ(x0, px);
    EXPECT_EQ(y0, py);
    EXPECT_EQ(pdf.trescStrony().count(" Tm\r\n"), 1) << "rotation holds for one text";
    pdf.PDFEndDoc();
    EXPECT_TRUE(poprawnyPdf(plik(QStringLiteral("t.pdf"))));
}

TEST_F(Zrk, WidthsComeFromTheAfmFilesByGlyphName) {
    const QString afm = QDir(katalog()).filePath(QStringLiteral("afm"));
    ASSERT_TRUE(QDir().mkpath(afm));
    QFile f(afm + QStringLiteral("/Testowa.afm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // WX is a width in thousandths of the font size. The aogonek entry has code -1, so it can only
    // be found by its glyph name.
    f.write("StartFontMetrics 4.1\nFontName Testowa\nEncodingScheme AdobeStandardEncoding\nStartCharMetrics 4\n"
            "C 65 ; WX 600 ; N A ; B 0 0 0 0 ;\nC 66 ; WX 500 ; N B ; B 0 0 0 0 ;\n"
            "C -1 ; WX 450 ; N aogonek ; B 0 0 0 0 ;\nC 32 ; WX 250 ; N space ; B 0 0 0 0 ;\nEndCharMetrics\nEndFontMetrics\n");
    f.close();
    // Opening for writing creates an empty file, which shows that other files in the folder add no
    // font.
    QFile(afm + QStringLiteral("/notatka.txt")).open(QIODevice::WriteOnly);
    zrkPDF pdf;
    pdf.PDFLoadAfm(afm);
    EXPECT_EQ(pdf.afmNames(), QStringList{QStringLiteral("Testowa")});
    QString nazwa = QStringLiteral("Testowa");
    // (600 + 500) * 10 / 1000 = 11. In the same way ABA at 12 gives 1700 * 12 / 1000 = 20.4, "ą ą"
    // gives 450 + 250 + 450 = 1150, hence 11.5, and a letter the file does not list counts as 0.
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("AB"), nazwa, 10), 11);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("ABA"), nazwa, 12), 20.4);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("ą ą"), nazwa, 10), 11.5);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("C"), nazwa, 10), 0);
    // A folder that yields no AFM files leaves the fonts loaded earlier in place.
    pdf.PDFLoadAfm(QDir(katalog()).filePath(QStringLiteral("pusty")));
    EXPECT_EQ(pdf.afmNames(), QStringList{QStringLiteral("Testowa")});
    // The built-in metrics measure the standard fonts.
    zrkPDF wbudowane;
    QString times = QStringLiteral("Times-Roman");
    EXPECT_DOUBLE_EQ(wbudowane.PDFGetStringWidth(QStringLiteral("Łódź"), times, 10), 6.11 + 5 + 5 + 4.44);
}

// A whole document: every file passes qpdf, its text, fonts and information read back,
// its catalog names one page mode, and its outline is a proper tree.
TEST_F(Zrk, DocumentWithTextImagesLinksAndOutline) {
    QImage obraz(64, 48, QImage::Format_RGB32);
    obraz.fill(qRgb(10, 120, 200));
    const QString jpg = plik(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(obraz.save(jpg, "JPG"));
    const QString p = plik(QStringLiteral("raport.pdf"));
    zrkPDF pdf;
    pdf.PDFTitle(QStringLiteral("Wyciąg (marzec)"));
    pdf.PDFAuthor(QStringLiteral("Księgowość"));
    // Outlines and thumbnails are both requested, but a PDF catalog holds one page mode; the
    // checks below expect a single entry, with outlines winning.
    pdf.PDFUseOutlines(true);
    pdf.PDFUseThumbs(true);
    pdf.PDFSetZoomMode(150);
    pdf.PDFSetLayoutMode(1);
    pdf.PDFSetViewerPreferences(216);
    pdf.PDFWatermark(QStringLiteral("KOPIA"));
    // Confirm produces the one message shown after the file is written, and view has the file
    // opened, which the process registry records.
    pdf.PDFConfirm(true);
    pdf.PDFView(true);
    pdf.PDFFileName(p);
    pdf.PDFBeginDoc();
    // A y of -1 stands for the current position and is replaced by it, here 1, the starting y of a
    // new object.
    double y = -1;
    pdf.PDFSetBookmark(QStringLiteral("Rozdział 1"), 0, y);
    EXPECT_EQ(y, 1);
    pdf.PDFSetFont(2, 12, 0);
    pdf.PDFSetTextColor(qint64{0});
    double x = 1, ty = 2;
    pdf.PDFTextOut(QStringLiteral("Zażółć gęślą jaźń"), x, ty);
    pdf.PDFSetBorder(1);
    pdf.PDFSetAlignement(3);
    pdf.PDFCell(QStringLiteral("Długi tekst komórki, który nie mieści się w jednej linii i musi zostać podzielony na kilka."),
                1, 4, 8, 0.6);
    double w = 3, h = 0;
    pdf.PDFImage(jpg, 12, 4, w, h, QStringLiteral("https://example.com/foto"));
    pdf.PDFDrawRectangle(1, 10, 5, 1, QStringLiteral("https://example.com/(a)"));
    double lx = 1, ly = 13;
    // An empty link target is filled in with the link's own text.
    QString cel;
    pdf.PDFSetTextColor(qint64{0});
    pdf.PDFLink(lx, ly, QStringLiteral("Indeks"), cel);
    EXPECT_EQ(cel, QStringLiteral("Indeks"));
    y = 5;
    pdf.PDFSetBookmark(QStringLiteral("1.1"), 1, y);
    pdf.PDFSetBookmark(QStringLiteral("1.2"), 3, y);   // a skipped level hangs one below
    pdf.PDFEndPage();
    pdf.PDFNewPage();
    pdf.PDFSetFont(0, 10, 2);
    pdf.PDFSetTextColor(qint64{0});
    double x2 = 1, y2 = 2;
    pdf.PDFTextOut(QStringLiteral("Strona druga – ŁÓDŹ"), x2, y2);
    pdf.PDFSetBookmark(QStringLiteral("Rozdział 2"), 0, y2);
    pdf.PDFEndDoc();

    ASSERT_TRUE(poprawnyPdf(p));
    EXPECT_EQ(pdf.PDFNbPage(), 2);
    EXPECT_EQ(procesy->otwarte, QStringList{p});
    EXPECT_EQ(okna->teksty(), QStringList{QStringLiteral("PDF file generated.")});
    const QString tekst = tekstPdf(p);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć gęślą jaźń"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Strona druga – ŁÓDŹ"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Długi tekst"))) << tekst.toStdString();
    EXPECT_EQ(infoPdf(p, QStringLiteral("Title")), QStringLiteral("Wyciąg (marzec)"));
    EXPECT_EQ(infoPdf(p, QStringLiteral("Author")), QStringLiteral("Księgowość"));
    EXPECT_EQ(infoPdf(p, QStringLiteral("CreationDate")), QStringLiteral("2026-03-15T10:20:30+01"));
    EXPECT_EQ(infoPdf(p, QStringLiteral("ModDate")), QStringLiteral("2026-03-15T10:20:30+01"));
    const QStringList czcionki = czcionkiPdf(p);
    EXPECT_TRUE(czcionki.contains(QStringLiteral("Times-Roman"))) << czcionki.join(',').toStdString();
    EXPECT_TRUE(czcionki.contains(QStringLiteral("Helvetica-Bold"))) << czcionki.join(',').toStdString();

    const QByteArray d = czytaj(p);
    EXPECT_EQ(d.count("/PageMode"), 1);
    EXPECT_TRUE(d.contains("/PageMode /UseOutlines"));
    EXPECT_TRUE(d.contains("/XYZ null null 1.50]"));
    EXPECT_TRUE(d.contains("/HideMenubar true\r\n/HideToolbar true\r\n/DisplayDocTitle true\r\n>>"));
    EXPECT_TRUE(d.contains("/URI (https://example.com/\\(a\\))"));
    // Every cross-reference entry points at its object.
    const qsizetype xref = d.lastIndexOf("\r\nxref\r\n") + 2;
    EXPECT_EQ(d.mid(d.lastIndexOf("startxref\r\n") + 11).trimmed().split('\r').first().toLongLong(), xref);
    // Split at line ends, index 0 is "xref", 1 the section header and 2 the free entry of object
    // 0, so object n sits at index n + 2. Its first ten digits are the byte offset, and the loop
    // stops at the first line that is not an in-use entry.
    const QList<QByteArray> wpisy = d.mid(xref).split('\n');
    for (int n = 1; n + 2 < wpisy.size() && wpisy[n + 2].endsWith(" n\r"); ++n)
        EXPECT_TRUE(d.mid(wpisy[n + 2].left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj")) << n;

    const WynikNarzedzia json = uruchomNarzedzie(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), p});
    ASSERT_EQ(json.kod, 0) << json.bledy.toStdString();
    const QJsonArray drzewo = QJsonDocument::fromJson(json.wyjscie.toUtf8()).object().value(QStringLiteral("outlines")).toArray();
    ASSERT_EQ(drzewo.size(), 2);
    EXPECT_EQ(drzewo[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Rozdział 1"));
    EXPECT_EQ(drzewo[1].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Rozdział 2"));
    const QJsonArray dzieci = drzewo[0].toObject().value(QStringLiteral("kids")).toArray();
    ASSERT_EQ(dzieci.size(), 1);
    EXPECT_EQ(dzieci[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("1.1"));
    EXPECT_EQ(dzieci[0].toObject().value(QStringLiteral("kids")).toArray().at(0).toObject().value(QStringLiteral("title")).toString(),
              QStringLiteral("1.2"));
    EXPECT_EQ(drzewo[1].toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 2);
}

TEST_F(Zrk, OutlinesWithoutBookmarksNameNoOutline) {
    const QString p = plik(QStringLiteral("pusty.pdf"));
    zrkPDF pdf;
    pdf.PDFUseOutlines(true);
    // Layout mode 3 is accepted but writes no /PageLayout entry, and without a zoom the page opens
    // with /Fit.
    pdf.PDFSetLayoutMode(3);
    pdf.PDFFileName(p);
    pdf.PDFBeginDoc();
    pdf.PDFEndDoc();
    ASSERT_TRUE(poprawnyPdf(p));
    const QByteArray d = czytaj(p);
    EXPECT_FALSE(d.contains("/Outlines"));
    EXPECT_FALSE(d.contains("/PageMode"));
    EXPECT_FALSE(d.contains("/PageLayout"));
    EXPECT_TRUE(d.contains("/Fit]"));
    // An empty page still gets its content stream, with nothing between the markers and its length
    // kept in a separate object.
    EXPECT_TRUE(d.contains("2 0 obj\r\n<< /Length 3 0 R\r\n >>\r\nstream\r\nendstream\r\n"));
    EXPECT_EQ(d.count("%DEBUT_OBJ/%"), 1);
    EXPECT_TRUE(procesy->otwarte.isEmpty());
}

TEST_F(Zrk, AFileThatCannotBeCreatedFailsAtTheStart) {
    zrkPDF pdf;
    // The folder "brak" does not exist, so the file cannot be created. Setting the name does not
    // check it; PDFBeginDoc throws before anything is drawn.
    pdf.PDFFileName(plik(QStringLiteral("brak/x.pdf")));
    EXPECT_ANY_THROW(pdf.PDFBeginDoc());
    zrkPDF bezNazwy;
    bezNazwy.PDFFileName(QString());
    EXPECT_EQ(bezNazwy.PDFGetFileName(), QString());
    EXPECT_ANY_THROW(bezNazwy.PDFBeginDoc());
}

} // namespace
