#pragma once
// clsPDFCreator: writes one PDF 1.3 document sequentially into one file. Objects are
// written once, in the order of the calls; the page tree (object 3) and the shared
// resource dictionary (object 4) are reserved at the start and written at the end.
//
// Coordinates and lengths are in the user unit of ScaleMode, origin at the bottom left
// of the page; font sizes are points. Text is program text: it is written in the
// fonts' encoding (Windows-1250 over WinAnsi), so Polish letters are real glyphs.
//
// Call order: properties, InitPDFFile, fonts and images, then pages (BeginPage ...
// EndPage) and form objects (StartObject ... EndObject), never nested, ClosePDFFile.
// File failures are thrown as BladPliku; the file then stays unfinished.
#include "pdf/ObrazBmp.h"
#include "pdf/PdfTekst.h"

#include "common/base/ZapisPliku.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace klient::pdf {

// Metrics of one font registered with LoadFont.
struct FontMetricsEntry {
    QByteArray BaseFont;
    int FirstChar = 32;
    int LastChar = 255;
    QByteArray Descriptor;
    std::array<int, 256> Widths{};
    int MissingWidth = 0;
};

class clsPDFCreator {
public:
    clsPDFCreator();
    ~clsPDFCreator();
    clsPDFCreator(const clsPDFCreator&) = delete;
    clsPDFCreator& operator=(const clsPDFCreator&) = delete;

    // Properties.
    void setEncodeASCII85(bool v) { EncodeASCII85_ = v; }
    void setMargin(double v) { Margin_ = ToPoints(v); }
    void setPaperWidth(double v) { PaperSize_ = 255; PaperWidth_ = ToPoints(v); }
    void setPaperHeight(double v) { PaperSize_ = 255; PaperHeight_ = ToPoints(v); }
    int Pages() const { return Pages_; }
    void setScaleMode(int v) { ScaleMode_ = v; }
    void setPaperSize(int v);
    void setOrientation(int v) { Orientation_ = v; }
    void setTitle(const QString& v) { Title_ = v; }

    // Document. An empty name is replaced by "~<hex>.pdf" in the program directory,
    // written back into the argument.
    void InitPDFFile(QString& nazwaPliku);
    void ClosePDFFile();
    int BeginPage();
    void EndPage();

    // Text state and text.
    void SetWordSpacing(double v);
    void SetCharSpacing(double v);
    void SetTextHorizontalScaling(double v);
    void SetTextRenderingMode(double tryb);
    void DrawTextPL(double x, double y, const QString& tekst, const QString& czcionka, double rozmiar, double obrot);
    void DrawText(double& x, double y, const QString& tekst, const QString& czcionka, double rozmiar,
                  int wyrownanie, double obrot);
    double Length(const QString& tekst, const QString& czcionka, double rozmiar) const;

    // Graphics. Colours: -255..0 gray (negated), otherwise 0x00BBGGRR.
    // Paint: 1 stroke, 2 close, 4 fill.
    void SetColorStroke(qint32 kolor);
    void SetColorFill(qint32 kolor);
    void SetDash(double kreska, double przerwa);
    void SetLineWidth(double szerokosc);
    void SetLineCap(int styl);
    void SetLineJoin(int styl);
    void SetMiterLimit(double granica);
    void MoveTo(double x, double y);
    void LineTo(double x, double y, int maluj);
    void Rectangle(double x, double y, double w, double h, int maluj, double& promien);
    void Curve(double x1, double y1, double x2, double y2, double x3, double y3, int maluj);
    void DrawCircle(double x, double y, double r, int maluj);
    void Arc(double x, double y, double r, double poczatek, double koniec, double proporcja, bool& wycinek,
             double obrot, int krok, int maluj);

    // Images. A file that is not a BMP this reader takes gives false and writes nothing.
    bool LoadImgFromBMPFile(const QString& nazwa, const QString& plik, int szary);
    void LoadImgFromArray(const QString& nazwa, const ObrazBmp& obraz);
    void DrawImg(const QString& nazwa, double x, double y, double w, double h);

    // Fonts. LoadFont: Times New Roman, Courier New, Symbol, anything else Arial; style
    // 0..3 (regular, bold, italic, bold italic), otherwise BladFormatu.
    void LoadFontStandard(const QString& nazwa, QString& nazwaCzcionki, int styl);
    void LoadFont(const QString& nazwa, QString& nazwaCzcionki, int styl);

    // Form objects. Page selection: 2 even pages, 4 odd pages, 8 not page 1 (with 4),
    // 1+2+4 every page.
    void StartObject(const QString& nazwa, int wyborStron);
    void EndObject();
    void DrawObject(const QString& nazwa);

    // Bytes written so far (the 0-based offset of the next byte).
    qint64 pozycja() const { return pozycja_; }

private:
    void WritePdfLine(const QByteArray& linia);
    void WriteBytes(const QByteArray& bajty);
    int BeginObj(int n = 0);
    void EndObj() { WritePdfLine("endobj"); }
    double ToPoints(double v) const;
    double FromPoints(double v) const;
    static QByteArray Num(double v) { return pdf::FormatNum(v); }
    QByteArray Pkt(double v) const { return pdf::FormatNum(ToPoints(v)); }
    void DrawPageObjects();
    void KoniecStrumienia();
    void PaintPath(int maluj);
    static void Kolor(qint32 kolor, double& r, double& g, double& b, bool& szary);
    const FontMetricsEntry* metryki(const QString& czcionka) const;

    bool EncodeASCII85_ = false;
    double Margin_ = 0;
    double PaperWidth_ = 595.2;
    double PaperHeight_ = 842;
    int Pages_ = 0;
    int ScaleMode_ = 0;
    int PaperSize_ = 0;
    int Orientation_ = 0;
    QString Title_;

    std::unique_ptr<ZapisPliku> plik_;   // put in place by ClosePDFFile only
    qint64 pozycja_ = 0;
    int LastObject_ = 0;
    QList<QByteArray> ObjectOffsets_;   // index n-1: entry of object n
    qint64 StreamStart_ = 0;
    QByteArray PageKids_;
    QByteArray FontResources_;
    QHash<QString, int> FontIndex_;     // lower-case name -> index into FontMetrics_, first registration wins
    QList<FontMetricsEntry> FontMetrics_;
    QByteArray ImageResources_;
    QByteArray FormResources_;
    struct FormObjectEntry { QString Name; int PageSelection; };
    QList<FormObjectEntry> FormObjects_;
    int ResourcesObject_ = 0;
    double CharSpacing_ = 0;
    double WordSpacing_ = 0;
    double HorizontalScaling_ = 100;
};

} // namespace klient::pdf
