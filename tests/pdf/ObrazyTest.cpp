/*
 * Builds small BMP and JPEG files in memory, damages some of them on purpose, and checks both what
 * the readers accept and what ends up in a PDF. The reader tests work on bytes alone, changing a
 * good file in one place per case. The round-trip tests write the image to the test's folder,
 * embed it through clsPDFCreator or zrkPDF, close the document, and take the picture out again
 * with pdfimages. The document must be closed before qpdf or pdfimages reads it.
 */
#include <gtest/gtest.h>

#include "NarzedziaPdf.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "pdf/ObrazBmp.h"
#include "pdf/ObrazJpeg.h"
#include "pdf/clsPDFCreator.h"
#include "pdf/zrkPDF.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

using namespace klient;
using namespace klient::pdf;
using namespace klient::test;

namespace {

// A BMP file: `piksele` holds for depth 24 RGB triples, for lower depths palette
// indices, one per pixel, top row first as a person sees the image.
QByteArray bmp(int w, int h, int glebia, const QList<quint32>& piksele, const QList<QRgb>& paleta = {}) {
    // Up to 8 bits a pixel is an index into a table of 2^depth entries, 256 for depth 8; a 24-bit
    // pixel carries its colour itself and needs no table.
    const int wpisy = glebia <= 8 ? (1 << glebia) : 0;
    // Bits are rounded up to bytes, then bytes to a multiple of 4, as BMP rows require. Three
    // 24-bit pixels take 9 bytes and are stored in 12; 33 one-bit pixels take 5 and are stored in
    // 8.
    const int wiersz = ((w * glebia + 7) / 8 + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header; the palette follows with 4 bytes
    // an entry.
    const int odDanych = 54 + wpisy * 4;
    // Zero-filled, so the row padding, unset header fields and palette entries not given are 0,
    // and the packing below can OR bits in.
    QByteArray b(odDanych + wiersz * h, '\0');
    auto u32 = [&](int o, quint32 v) { qToLittleEndian<quint32>(v, b.data() + o); };
    auto u16 = [&](int o, quint16 v) { qToLittleEndian<quint16>(v, b.data() + o); };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, b.size());
    u32(10, odDanych);
    u32(14, 40);
    u32(18, w);
    u32(22, h);
    u16(26, 1);
    u16(28, glebia);
    // The file keeps blue, green, red and an unused byte. A list shorter than the table leaves the
    // remaining entries black.
    for (int i = 0; i < paleta.size(); ++i) {
        b[54 + 4 * i] = static_cast<char>(qBlue(paleta[i]));
        b[55 + 4 * i] = static_cast<char>(qGreen(paleta[i]));
        b[56 + 4 * i] = static_cast<char>(qRed(paleta[i]));
    }
    for (int y = 0; y < h; ++y) {
        char* r = b.data() + odDanych + (h - 1 - y) * wiersz;   // bottom row first
        for (int x = 0; x < w; ++x) {
            const quint32 v = piksele[y * w + x];
            if (glebia == 24) { r[3 * x] = char(qBlue(v)); r[3 * x + 1] = char(qGreen(v)); r[3 * x + 2] = char(qRed(v)); }
            else {
                const int bit = x * glebia;
                // Leftmost pixels take the highest bits. At depth 4, x = 0 shifts by 4 and x = 1
                // by 0 within the same byte; at depth 1, x = 0 shifts by 7.
                r[bit / 8] = char(r[bit / 8] | (v << (8 - glebia - bit % 8)));
            }
        }
    }
    return b;
}

QList<quint32> wzorKolorow(int w, int h) {
    QList<quint32> p;
    // Each channel grows at its own pace, so swapped rows, columns or colour channels change the
    // result.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p << qRgb(x * 40 % 256, y * 60 % 256, (x + y) * 25 % 256);
    return p;
}

// Lets Qt write a real JPEG; a greyscale image gives a file with one component, which the colour
// space check needs.
QByteArray jpeg(int w, int h, bool szary = false) {
    QImage obraz(w, h, szary ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) obraz.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, 128));
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    EXPECT_TRUE(obraz.save(&bufor, "JPG", 90));
    return dane;
}

class Obrazy : public KlientTest {
protected:
    // The file is closed when `f` goes out of scope, so its content is complete by the time the
    // path is used.
    QString zapisz(const QString& nazwa, const QByteArray& dane) const {
        const QString p = QDir(katalog()).filePath(nazwa);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
        return p;
    }
};

TEST(Bmp, DamagedHeadersAreRefused) {
    const QByteArray dobry = bmp(4, 3, 24, wzorKolorow(4, 3));
    // Overwrites one little-endian header field of a copy, 4 bytes wide by default and 2 for the
    // bit depth, so that a case differs from the good file in a single value.
    auto zmien = [&](int o, quint32 v, int bajty = 4) {
        QByteArray b = dobry;
        if (bajty == 4) qToLittleEndian<quint32>(v, b.data() + o);
        else qToLittleEndian<quint16>(static_cast<quint16>(v), b.data() + o);
        return b;
    };
    // The huge sizes make width times depth, or rows times height, exceed 32 bits, so the reader
    // must not be misled by a wrapped size. In the palette case the pixels would start at 54 + 256
    // * 4 = 1078, but the file ends at 300.
    const struct { const char* opis; QByteArray plik; } przypadki[] = {
        {"empty", QByteArray()},
        {"header only", dobry.left(20)},
        {"signature", QByteArray("XM") + dobry.mid(2)},
        {"rows cut short", dobry.left(dobry.size() - 1)},
        {"pixel offset past the end", zmien(10, 100000)},
        {"pixel offset inside the header", zmien(10, 20)},
        {"info header of 12 bytes", zmien(14, 12)},
        {"info header past the end", zmien(14, 0x7FFFFFF0)},
        {"width 0", zmien(18, 0)},
        {"negative width", zmien(18, quint32(-4))},
        {"height 0", zmien(22, 0)},
        {"huge width", zmien(18, 0x7FFFFFFF)},
        {"huge height", zmien(22, 0x40000000)},
        {"16 bits per pixel", zmien(28, 16, 2)},
        {"32 bits per pixel", zmien(28, 32, 2)},
        {"RLE compression", zmien(30, 1)},
        {"palette past the end", bmp(4, 3, 8, QList<quint32>(12, 0)).left(300)},
    };
    for (const auto& c : przypadki) EXPECT_FALSE(CzytajBmp(c.plik, false).has_value()) << c.opis;
    // The unchanged file is accepted, so the refusals above come from the changes and not from the
    // way bmp() builds it.
    EXPECT_TRUE(CzytajBmp(dobry, false).has_value());
}

TEST(Bmp, RowsLoseTheirPaddingAndColoursTheirOrder) {
    const auto kolor = CzytajBmp(bmp(3, 2, 24, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12), qRgb(13, 14, 15), qRgb(16, 17, 18)}), false);
    ASSERT_TRUE(kolor);
    // Bottom row first, red first, 9 bytes a row.
    EXPECT_EQ(kolor->dane, QByteArray("\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x01\x02\x03\x04\x05\x06\x07\x08\x09"));
    // The last number is the bytes a row keeps without padding: 33 one-bit pixels need 5 of the 8
    // stored, 7 four-bit pixels need 28 bits and so 4 bytes.
    const struct { int w, glebia, naWiersz; } wiersze[] = {{10, 8, 10}, {33, 1, 5}, {32, 1, 4}, {7, 4, 4}};
    for (const auto& c : wiersze) {
        const auto o = CzytajBmp(bmp(c.w, 2, c.glebia, QList<quint32>(c.w * 2, 1), {qRgb(0, 0, 0), qRgb(255, 255, 255)}), false);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->dane.size(), 2 * c.naWiersz) << c.w << "x" << c.glebia;
        // Three bytes for each of the 2^depth entries, 6 at depth 1 and 768 at depth 8, although
        // two colours were supplied.
        EXPECT_EQ(o->paleta.size(), 3 << c.glebia);
    }
    const QList<QRgb> paleta{qRgb(0, 0, 255), qRgb(255, 0, 0)};
    const auto kolorowa = CzytajBmp(bmp(2, 1, 1, {0, 1}, paleta), false);
    const auto szara = CzytajBmp(bmp(2, 1, 1, {0, 1}, paleta), true);
    // The length is given because the bytes include zeros, at which a plain literal would end.
    EXPECT_EQ(kolorowa->paleta, QByteArray("\x00\x00\xff\xff\x00\x00", 6));
    // In grey an entry shrinks to one byte. Pure blue gives 28 and pure red 84, so red weighs
    // three times as much and swapped channels would show.
    EXPECT_EQ(szara->paleta, QByteArray("\x1c\x54", 2));   // 28 and 84
}

// What the writer embeds comes back out of the PDF pixel for pixel: pdfimages writes
// the image rows as the PDF holds them, which is the BMP's bottom row first.
TEST_F(Obrazy, BmpImagesRoundTrip) {
    // A width of 5 gives rows of 15 bytes at 24 bits and 5 at 8 bits, both padded in the file, so
    // padding left in the PDF would shift the pixels.
    const int w = 5, h = 4;
    const QList<quint32> piksele = wzorKolorow(w, h);
    QList<quint32> indeksy;
    QList<QRgb> paleta;
    for (int i = 0; i < 256; ++i) paleta << qRgb(i, 255 - i, i / 2);
    // 37 shares no factor with 256, so the 20 pixels get 20 different palette entries.
    for (int i = 0; i < w * h; ++i) indeksy << (i * 37) % 256;
    const struct { const char* opis; QByteArray plik; bool ascii85; } przypadki[] = {
        {"24-bit raw", bmp(w, h, 24, piksele), false},
        {"24-bit ASCII85", bmp(w, h, 24, piksele), true},
        {"8-bit palette raw", bmp(w, h, 8, indeksy, paleta), false},
        {"8-bit palette ASCII85", bmp(w, h, 8, indeksy, paleta), true},
    };
    for (const auto& c : przypadki) {
        const QString wejscie = zapisz(QStringLiteral("logo.bmp"), c.plik);
        QString wyjscie = QDir(katalog()).filePath(QStringLiteral("obraz.pdf"));
        {
            clsPDFCreator pdf;
            pdf.setEncodeASCII85(c.ascii85);
            pdf.InitPDFFile(wyjscie);
            ASSERT_TRUE(pdf.LoadImgFromBMPFile(QStringLiteral("Img2"), wejscie, 0));
            pdf.BeginPage();
            pdf.DrawImg(QStringLiteral("Img2"), 100, 700, 50, 40);
            pdf.EndPage();
            pdf.ClosePDFFile();
        }
        ASSERT_TRUE(poprawnyPdf(wyjscie)) << c.opis;
        const QString przedrostek = QDir(katalog()).filePath(QStringLiteral("wyj"));
        // pdfimages adds a running number to the prefix, so the first picture is `-000`; colour
        // images come out as PPM.
        ASSERT_EQ(uruchomNarzedzie(QStringLiteral("pdfimages"), {wyjscie, przedrostek}).kod, 0);
        const QByteArray ppm = czytaj(przedrostek + QStringLiteral("-000.ppm"));
        const QByteArray naglowek = QByteArray("P6\n5 4\n255\n");
        ASSERT_TRUE(ppm.startsWith(naglowek)) << c.opis << ppm.left(20).toStdString();
        QByteArray oczekiwane;
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                // Byte 28 is the low byte of the bit depth. At 24 the pixel is the colour;
                // otherwise the expected colour is looked up in the palette.
                const QRgb v = c.plik[28] == 24 ? QRgb(piksele[y * w + x]) : paleta[indeksy[y * w + x]];
                oczekiwane += char(qRed(v));
                oczekiwane += char(qGreen(v));
                oczekiwane += char(qBlue(v));
            }
        EXPECT_EQ(ppm.mid(naglowek.size()), oczekiwane) << c.opis;
    }
}

TEST_F(Obrazy, ADamagedLogoLeavesTheDocumentWhole) {
    // 60 bytes hold the 54-byte headers and 6 of the 36 pixel bytes, so the header reads well and
    // the rows are missing.
    const QString zly = zapisz(QStringLiteral("zly.bmp"), bmp(4, 3, 24, wzorKolorow(4, 3)).left(60));
    QString wyjscie = QDir(katalog()).filePath(QStringLiteral("bez.pdf"));
    clsPDFCreator pdf;
    pdf.InitPDFFile(wyjscie);
    EXPECT_FALSE(pdf.LoadImgFromBMPFile(QStringLiteral("Img2"), zly, 0));
    EXPECT_FALSE(pdf.LoadImgFromBMPFile(QStringLiteral("Img2"), QDir(katalog()).filePath(QStringLiteral("brak.bmp")), 0));
    // Trying to load a missing picture must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(QDir(katalog()).filePath(QStringLiteral("brak.bmp"))));
    pdf.BeginPage();
    pdf.EndPage();
    pdf.ClosePDFFile();
    EXPECT_TRUE(poprawnyPdf(wyjscie));
    // The refused picture must not be named in the document either, as a reference to an absent
    // object would spoil it.
    EXPECT_FALSE(czytaj(wyjscie).contains("/Img2"));
}

TEST(Jpeg, DamagedFilesAreRefused) {
    const QByteArray dobry = jpeg(40, 30);
    // Asserted first, since the damaged cases below mean nothing unless the untouched file is
    // good.
    ASSERT_EQ(CzytajJpeg(dobry).wynik, ObrazJpeg::Wynik::Dobry);
    EXPECT_EQ(CzytajJpeg(dobry).szerokosc, 40);
    EXPECT_EQ(CzytajJpeg(dobry).wysokosc, 30);
    EXPECT_EQ(CzytajJpeg(dobry).przestrzen, QStringLiteral("DeviceRGB"));
    EXPECT_EQ(CzytajJpeg(jpeg(40, 30, true)).przestrzen, QStringLiteral("DeviceGray"));
    // Offsets inside the file Qt wrote: the first segment after FF D8 is JFIF.
    ASSERT_EQ(dobry.mid(2, 2), QByteArray("\xff\xe0"));
    auto zmieniony = [&](qsizetype o, char v) { QByteArray b = dobry; b[o] = v; return b; };
    // FF C0 opens the baseline frame header. After it come two bytes of length, one of precision,
    // two of height and two of width, which puts the component count at offset 9.
    const qsizetype sof = dobry.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    using W = ObrazJpeg::Wynik;
    // Offsets 4 and 5 are the length of the first segment and 13 is its density unit. The 249-byte
    // case ends in a proper end marker, so its size alone refuses it.
    const struct { const char* opis; QByteArray plik; W wynik; } przypadki[] = {
        {"249 bytes", dobry.left(247) + "\xff\xd9", W::ZaMaly},
        {"no start marker", QByteArray("\x00\x00", 2) + dobry.mid(2), W::ZleZnaczniki},
        {"a byte after the end marker", dobry + 'x', W::ZleZnaczniki},
        {"segment length past the end", zmieniony(4, char(0x7f)), W::ZleZnaczniki},
        {"segment length below 2", zmieniony(5, 0).replace(4, 1, QByteArray(1, '\0')), W::ZleZnaczniki},
        {"density unit 3", zmieniony(13, 3), W::ZlaRozdzielczosc},
        {"frame header turned into a reserved marker", zmieniony(sof + 1, char(0xc8)), W::ZleZnaczniki},
        {"two components", zmieniony(sof + 9, 2), W::ZleZnaczniki},
        {"only markers", QByteArray("\xff\xd8", 2) + QByteArray(300, '\xff') + QByteArray("\xff\xd9", 2), W::ZleZnaczniki},
    };
    for (const auto& c : przypadki) EXPECT_EQ(CzytajJpeg(c.plik).wynik, c.wynik) << c.opis;
}

TEST_F(Obrazy, JpegImagesRoundTripAndRefusalsAreShown) {
    // The test base installs scripted dialogs; the cast gives access to the messages they
    // recorded.
    auto& okna = *dynamic_cast<ScriptedDialogs*>(&dialogs());
    const QByteArray dane = jpeg(400, 300);
    const QString obraz = zapisz(QStringLiteral("foto.jpg"), dane);
    const QString zly = zapisz(QStringLiteral("zly.jpg"), dane + "x");
    const QString maly = zapisz(QStringLiteral("maly.jpeg"), dane.left(100));
    const QString wyjscie = QDir(katalog()).filePath(QStringLiteral("jpeg.pdf"));
    zrkPDF pdf;
    pdf.PDFFileName(wyjscie);
    pdf.PDFBeginDoc();
    // Height 0 asks for one in proportion: 10 * 300 / 400 = 7.5, handed back through the argument.
    double w = 10, h = 0;
    pdf.PDFImage(obraz, 2, 3, w, h);
    EXPECT_DOUBLE_EQ(h, 7.5);
    double w2 = 0, h2 = 0;
    pdf.PDFImage(zly, 2, 12, w2, h2);
    pdf.PDFImage(maly, 2, 12, w2, h2);
    // The extension in capitals is refused as an unsupported format, and a name without an
    // extension gets a message of its own. None of the refusals ends the document.
    pdf.PDFImage(QDir(katalog()).filePath(QStringLiteral("foto.JPG")), 2, 12, w2, h2);
    pdf.PDFImage(QStringLiteral("bez_rozszerzenia"), 2, 12, w2, h2);
    EXPECT_EQ(pdf.PDFImageWidth(obraz), 400);
    EXPECT_EQ(pdf.PDFImageHeight(obraz), 300);
    pdf.PDFEndDoc();
    // One message for each refused call, in call order; the good picture adds none.
    EXPECT_EQ(okna.teksty(), (QStringList{
        QStringLiteral("Invalid JPEG marker\r\nCannot add iamge to PDF file."),
        QStringLiteral("File Image is non JPEG\r\nCannot add image to PDF file."),
        QStringLiteral("Image format not supported.\r\nOnly JPEG images are supported.\r\nImpossible to include image in PDF file."),
        QStringLiteral("File bez_rozszerzenia does not have an extension\r\nInvalid filename specified.")}));
    EXPECT_EQ(okna.pokazane.at(0).tytul, QStringLiteral("File Image - zrkPDF 1.0"));
    EXPECT_EQ(okna.pokazane.at(2).tytul, QStringLiteral("Image File - zrkPDF 1.0"));
    ASSERT_TRUE(poprawnyPdf(wyjscie));
    const QString przedrostek = QDir(katalog()).filePath(QStringLiteral("j"));
    ASSERT_EQ(uruchomNarzedzie(QStringLiteral("pdfimages"), {QStringLiteral("-j"), wyjscie, przedrostek}).kod, 0);
    // With -j the JPEG data is written out as stored, so equal bytes show that the picture was
    // embedded without being encoded again.
    EXPECT_EQ(czytaj(przedrostek + QStringLiteral("-000.jpg")), dane);
    // No second picture exists, so the refused files left nothing in the PDF.
    EXPECT_FALSE(QFile::exists(przedrostek + QStringLiteral("-001.jpg")));
}

} // namespace
