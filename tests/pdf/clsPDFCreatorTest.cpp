/*
 * Exercises the PDF writer from an empty document to full pages and checks the bytes it writes as
 * well as what PDF tools read back. A document follows a fixed course: scale and title are set,
 * InitPDFFile opens the file, fonts and form objects are registered, pages are drawn between
 * BeginPage and EndPage, and ClosePDFFile completes it. The tests read the file after that last
 * call. The fixture fixes the clock, which makes whole files comparable.
 */
#include <gtest/gtest.h>

#include "NarzedziaPdf.h"
#include "TestEnv.h"
#include "Sciezki.h"
#include "common/base/Bledy.h"
#include "pdf/clsPDFCreator.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimeZone>

using namespace klient;
using namespace klient::pdf;
using namespace klient::test;

namespace {

class Kreator : public KlientTest {
protected:
    // The creation date carries the clock's own offset from UTC, whatever the machine's zone.
    void SetUp() override {
        KlientTest::SetUp();
        ustawZegar(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30), QTimeZone(3600)));
    }
    QString plik(const QString& nazwa) const { return QDir(katalog()).filePath(nazwa); }

    // A document of one page in centimetres with Fnt1 (Times New Roman) loaded; `rysuj`
    // draws on the page. Returns the page's content stream.
    template <class F>
    QByteArray strona(F&& rysuj, const QString& nazwa = QStringLiteral("strona.pdf")) {
        // The name and the font family are held in variables because the writer takes them by
        // reference and may change them: an empty name is filled in, and a family comes back in
        // capitals.
        QString p = plik(nazwa);
        clsPDFCreator pdf;
        // Scale mode 3 means centimetres: x = 2.3 is written as 2.3 * 72 / 2.54 = 65.197 points.
        pdf.setScaleMode(3);
        pdf.InitPDFFile(p);
        QString rodzina = QStringLiteral("Times New Roman");
        pdf.LoadFont(QStringLiteral("Fnt1"), rodzina, 0);
        pdf.BeginPage();
        rysuj(pdf);
        pdf.EndPage();
        pdf.ClosePDFFile();
        EXPECT_TRUE(poprawnyPdf(p));
        return strumien(czytaj(p), 0);
    }
};

// The bytes of a one-page document are fixed: header, information dictionary with the
// machine's time-zone offset, catalog, page, content and its length, form object, the
// resources, the page tree, the cross-reference table and the trailer.
TEST_F(Kreator, OnePageDocumentHasTheFixedLayout) {
    QString p = plik(QStringLiteral("jedna.pdf"));
    clsPDFCreator pdf;
    pdf.setScaleMode(3);
    pdf.InitPDFFile(p);
    pdf.BeginPage();
    // The form object is drawn by name before it is defined further down, so the name has to be
    // resolved when the document is completed.
    pdf.DrawObject(QStringLiteral("Footers"));
    pdf.SetLineWidth(0.01);
    pdf.MoveTo(2.3, 28.2);
    pdf.LineTo(2.3, 27.2, 1);
    pdf.EndPage();
    pdf.StartObject(QStringLiteral("Footers"), 7);
    pdf.SetColorStroke(-128);
    pdf.EndObject();
    pdf.ClosePDFFile();
    ASSERT_TRUE(poprawnyPdf(p));
    const QString plikWzoru = plikFixture(QStringLiteral("pdf/jedna_strona.pdf"));
    // With this variable set, the reference is replaced by the file just written and the
    // comparison below cannot fail, so a new reference has to be looked at before it is kept. The
    // old one is removed first because QFile::copy does not overwrite. The comma keeps both calls
    // under the if.
    if (qEnvironmentVariableIsSet("KLIENT_NOWE_WZORY")) QFile::remove(plikWzoru), QFile::copy(p, plikWzoru);
    const QByteArray wzor = czytaj(plikWzoru);
    ASSERT_FALSE(wzor.isEmpty());
    EXPECT_EQ(czytaj(p), wzor);
}

TEST_F(Kreator, PolishTextIsExtractedAsWrittenInEveryFamily) {
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ Ćma Śnieg Żuk Ąę Ńń");
    QString p = plik(QStringLiteral("pl.pdf"));
    clsPDFCreator pdf;
    pdf.setScaleMode(3);
    pdf.setTitle(QStringLiteral("Potwierdzenie (kopia) – Łódź"));
    pdf.InitPDFFile(p);
    const QString rodziny[] = {QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier New")};
    for (int i = 0; i < 3; ++i) {
        QString r = rodziny[i];
        // The loop index is also the style: 0 is regular, 1 bold and 2 italic, as the font names
        // expected below show.
        pdf.LoadFont(QStringLiteral("F%1").arg(i), r, i);
    }
    QString standard = QStringLiteral("Helvetica");
    pdf.LoadFontStandard(QStringLiteral("S1"), standard, 1);
    pdf.BeginPage();
    for (int i = 0; i < 3; ++i) pdf.DrawTextPL(2, 25 - i, tekst, QStringLiteral("F%1").arg(i), 12, 0);
    pdf.DrawTextPL(2, 21, tekst, QStringLiteral("S1"), 12, 0);
    pdf.EndPage();
    pdf.ClosePDFFile();
    ASSERT_TRUE(poprawnyPdf(p));
    // The sentence is drawn once in each of three loaded fonts and once in the standard one. Four
    // exact matches mean that every Polish letter maps back to its own character.
    EXPECT_EQ(tekstPdf(p).count(tekst), 4) << tekstPdf(p).toStdString();
    EXPECT_EQ(czcionkiPdf(p), (QStringList{QStringLiteral("TimesNewRoman"), QStringLiteral("Arial,Bold"),
                                           QStringLiteral("CourierNew,Italic"), QStringLiteral("Helvetica,Bold")}));
    EXPECT_EQ(infoPdf(p, QStringLiteral("Title")), QStringLiteral("Potwierdzenie (kopia) – Łódź"));
    EXPECT_EQ(infoPdf(p, QStringLiteral("Creator")), QStringLiteral("Telvano"));
    EXPECT_EQ(infoPdf(p, QStringLiteral("CreationDate")), QStringLiteral("2026-03-15T10:20:30+01"));
}

TEST_F(Kreator, WidthsFollowTheGlyphsOfTheEncoding) {
    clsPDFCreator pdf;
    QString p = plik(QStringLiteral("w.pdf"));
    pdf.InitPDFFile(p);
    QString times = QStringLiteral("timesnewroman"), arial = QStringLiteral("Helvetica"), symbol = QStringLiteral("Symbol");
    pdf.LoadFont(QStringLiteral("T"), times, 0);
    pdf.LoadFont(QStringLiteral("A"), arial, 1);
    pdf.LoadFont(QStringLiteral("S"), symbol, 0);
    EXPECT_EQ(times, QStringLiteral("TIMESNEWROMAN"));
    // Without a scale mode the lengths are in points. At size 10 the glyphs L and a of Times are
    // 6.11 and 4.44 wide, which gives 10.55. An unregistered font gives 0 and no error.
    const struct { const char* czcionka; QString tekst; double punkty; } przypadki[] = {
        {"T", QStringLiteral("La"), 10.55},
        {"T", QStringLiteral("ł"), 2.78},       // lslash, not the superscript three at its code
        {"T", QStringLiteral("ą"), 4.44},
        {"T", QStringLiteral("Ż"), 6.11},
        {"T", QStringLiteral("\t"), 3.33},      // below the first code: the family's missing width
        {"A", QStringLiteral("Wm"), 9.44 + 8.89},
        {"A", QStringLiteral("ó"), 6.11},
        {"S", QStringLiteral("a"), 6.31},
        {"X", QStringLiteral("abc"), 0},        // never registered
    };
    for (const auto& c : przypadki)
        EXPECT_NEAR(pdf.Length(c.tekst, QString::fromLatin1(c.czcionka), 10), c.punkty, 1e-9) << c.czcionka << c.tekst.toStdString();
    pdf.setScaleMode(3);
    // The font was registered as "T" and is found as "t", so the case of the name does not matter.
    // The same 10.55 points are now returned in centimetres.
    EXPECT_NEAR(pdf.Length(QStringLiteral("La"), QStringLiteral("t"), 10), 10.55 / 72 * 2.54, 1e-9);
    // An unknown style is refused before anything is registered, so the file must hold no trace of
    // font Z.
    EXPECT_THROW(pdf.LoadFont(QStringLiteral("Z"), times, 4), BladFormatu);
    pdf.ClosePDFFile();
    const QByteArray d = czytaj(p);
    EXPECT_FALSE(d.contains("/Name /Z"));
    EXPECT_TRUE(d.contains("/FirstChar 30")) << "Symbol starts at code 30";
    EXPECT_TRUE(poprawnyPdf(p));
}

TEST_F(Kreator, OperatorsWriteTheirLinesInPoints) {
    const QByteArray tresc = strona([](clsPDFCreator& pdf) {
        pdf.SetColorStroke(0);
        // A negative colour is a shade of grey: 128 / 255 = 0.502. Other colours keep red in the
        // lowest byte and blue in the third, so 255 * 65536 is pure blue, and 256 * 65536 lies
        // beyond all three bytes and comes out black.
        pdf.SetColorStroke(-128);
        pdf.SetColorStroke(255);
        pdf.SetColorFill(255 * 65536);
        pdf.SetColorStroke(256 * 65536);
        pdf.SetDash(0, 0);
        pdf.SetDash(0, 2);
        pdf.SetLineWidth(0.01);
        // Values out of range write no line at all: cap 3, miter limit 0.5 and, at the end,
        // rendering mode 3 are missing from the expected stream.
        pdf.SetLineCap(3);
        pdf.SetLineCap(1);
        pdf.SetMiterLimit(0.5);
        pdf.SetMiterLimit(1);
        pdf.MoveTo(2.3, 28.2);
        pdf.LineTo(2.3, 27.2, 1);
        double r = 0;
        pdf.Rectangle(1, 1, 2, 1, 5, r);
        r = 5;
        pdf.Rectangle(1, 1, 2, 1, 7, r);
        // The corner radius is cut to half the shorter side, here 1 / 2, and handed back through
        // the argument.
        EXPECT_DOUBLE_EQ(r, 0.5);
        double x = 10;
        pdf.DrawText(x, 27, QStringLiteral("a(b)\\c"), QStringLiteral("Fnt1"), 10, 2, 90);
        EXPECT_LT(x, 10);
        pdf.SetCharSpacing(0.5);
        pdf.SetTextHorizontalScaling(90);
        pdf.SetTextRenderingMode(3);
    });
    const QByteArray oczekiwane =
        "0 G\r\n0.502 G\r\n1 0 0 RG\r\n0 0 1 rg\r\n0 0 0 RG\r\n[ ] 0 d\r\n[0 56.693] 0 d\r\n0.283 w\r\n1 J\r\n1 M\r\n"
        "65.197 799.37 m\r\n65.197 771.024 l\r\nS\r\nn\r\n28.346 28.346 56.693 28.346 re\r\nB\r\nn\r\n";
    EXPECT_TRUE(tresc.startsWith(oczekiwane)) << tresc.left(400).toStdString();
    EXPECT_TRUE(tresc.contains("\r\nb\r\nBT\r\n/Fnt1 10 Tf\r\n0 1 -1 0 ")) << tresc.toStdString();
    EXPECT_TRUE(tresc.contains("(a\\(b\\)\\\\c) Tj\r\nET\r\n0.5 Tc\r\n90 Tz\r\n")) << tresc.toStdString();
    EXPECT_FALSE(tresc.contains(" Tr"));
}

TEST_F(Kreator, FormObjectsAreDrawnOnTheSelectedPages) {
    // The selection is a set of bits: 2 takes even pages, 4 odd pages, and 8 leaves out the first
    // page. So 12 = 8 + 4 draws on page 3 alone of the four, and 8 by itself selects nothing.
    const struct { int wybor; const char* strony; } przypadki[] = {
        {2, "0101"}, {4, "1010"}, {6, "1111"}, {7, "1111"}, {12, "0010"}, {14, "0111"}, {0, "0000"}, {8, "0000"},
    };
    for (const auto& c : przypadki) {
        QString p = plik(QStringLiteral("f%1.pdf").arg(c.wybor));
        clsPDFCreator pdf;
        pdf.InitPDFFile(p);
        pdf.StartObject(QStringLiteral("Stopka"), c.wybor);
        pdf.MoveTo(0, 0);
        pdf.EndObject();
        for (int s = 0; s < 4; ++s) { pdf.BeginPage(); pdf.EndPage(); }
        pdf.ClosePDFFile();
        ASSERT_TRUE(poprawnyPdf(p));
        const QByteArray d = czytaj(p);
        QByteArray rysowane;
        // The form object was written before the pages, so stream 0 is its own and the page
        // streams start at 1.
        for (int s = 1; s <= 4; ++s) rysowane += strumien(d, s).contains("/Stopka Do") ? '1' : '0';
        EXPECT_EQ(rysowane, c.strony) << "selection " << c.wybor;
    }
}

TEST_F(Kreator, ClosingWithoutPagesAndAGeneratedName) {
    QString p;
    clsPDFCreator pdf;
    pdf.setOrientation(1);
    pdf.InitPDFFile(p);
    pdf.ClosePDFFile();
    // An empty name makes the writer choose one, a tilde and hexadecimal digits, and return it
    // through p with its directory.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^~[0-9A-F]+\\.pdf$")).match(QFileInfo(p).fileName()).hasMatch()) << p.toStdString();
    EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(katalog()).absoluteFilePath());
    const QByteArray d = czytaj(p);
    // Landscape is expressed by the rotation of 90 degrees, while the boxes keep their portrait
    // size. A document without pages still gets a page tree, with an empty list of kids.
    EXPECT_TRUE(d.contains("/Count 0\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r/Rotate 90\r/Kids [ ]"));
    EXPECT_TRUE(poprawnyPdf(p));
}

TEST_F(Kreator, AFileThatCannotBeCreatedIsAnError) {
    QString p = plik(QStringLiteral("brak/katalogu/x.pdf"));
    clsPDFCreator pdf;
    // The missing folders are not created; the error comes at the opening, before anything is
    // drawn.
    EXPECT_THROW(pdf.InitPDFFile(p), BladPliku);
}

} // namespace
