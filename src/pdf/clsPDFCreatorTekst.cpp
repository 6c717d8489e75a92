// Fonts, their built-in metrics, and text of clsPDFCreator.
#include "pdf/clsPDFCreator.h"

#include "common/base/Bledy.h"
#include "pdf/MetrykiStandardowe.h"

#include <cmath>
#include <numbers>

namespace klient::pdf {

namespace {

constexpr char CR = '\r';

// The values index the rows of Deskryptory and of the tables in metrykiRodziny, so a change of
// order here must be made in all of them.
enum class Rodzina { TimesNewRoman, CourierNew, Symbol, Arial };

// One row of descriptor values, written out as text by metrykiRodziny. The rows are filled by
// position, so the order of the fields matters.
struct Deskryptor {
    int flagi;
    const char* ramka;
    // stem is written twice, as /StemV and as /StemH. brakujaca goes to the file alone; Length
    // measures with FontMetricsEntry::MissingWidth, which has a table of its own. For bold Arial
    // the two are 311 and 272.
    int brakujaca, stem, kat, wysWersalikow, wysX, wznos, zejscie, interlinia, maks, srednia;
};

// Font descriptors per family and style (regular, bold, italic, bold italic).
constexpr Deskryptor Deskryptory[4][4] = {
    {{34, "-250 -216 1200 1000", 333, 73, 0, 891, 446, 891, -216, 149, 1000, 401},
     {16418, "-250 -216 1201 1000", 333, 136, 0, 891, 446, 891, -216, 149, 1001, 401},
     {98, "-250 -216 1200 1000", 333, 73, -11, 891, 446, 891, -216, 149, 1000, 402},
     {16482, "-250 -216 1200 1000", 333, 131, -11, 891, 446, 891, -216, 149, 1000, 412}},
    {{34, "-250 -300 720 1000", 600, 109, 0, 833, 417, 833, -300, 133, 600, 600},
     {16418, "-250 -300 720 1000", 600, 191, 0, 833, 417, 833, -300, 133, 600, 600},
     {98, "-250 -300 720 1000", 600, 109, -11, 833, 417, 833, -300, 133, 600, 600},
     {16482, "-250 -300 720 1000", 600, 191, -11, 833, 417, 833, -300, 133, 600, 600}},
    {{6, "-250 -220 1246 1005", 332, 109, 0, 1005, 503, 1005, -220, 225, 1038, 601},
     {16390, "-250 -220 1246 1005", 332, 191, 0, 1005, 503, 1005, -220, 225, 1038, 600},
     {70, "-250 -220 1246 1005", 332, 109, -11, 1005, 503, 1005, -220, 225, 1038, 600},
     {16454, "-250 -220 1246 1005", 332, 191, -11, 1005, 503, 1005, -220, 225, 1038, 600}},
    {{32, "-250 -221 1190 1000", 272, 80, 0, 905, 453, 905, -212, 150, 992, 441},
     {16416, "-250 -212 1120 1000", 311, 153, 0, 905, 453, 905, -212, 150, 933, 479},
     {96, "-250 -212 1134 1000", 259, 80, -11, 905, 453, 905, -212, 150, 945, 441},
     {16480, "-250 -212 1120 1000", 311, 153, -11, 905, 453, 905, -212, 150, 933, 479}},
};

// Indexed by style: 0 regular, 1 bold, 2 italic, 3 bold italic, the same order as the columns of
// Deskryptory.
const char* const Przyrostki[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

// Builds the complete metrics of one family and style from the tables here and the widths of the
// matching standard font. The style is checked first because it indexes the arrays below.
FontMetricsEntry metrykiRodziny(Rodzina r, int styl) {
    if (styl < 0 || styl > 3) throw BladFormatu(9, QStringLiteral("Styl czcionki poza zakresem: %1").arg(styl), QStringLiteral("clsPDFCreator"));
    // Each name here must be known to czcionkaStandardowa, since its result is used below without
    // a null check. Symbol has one set of widths for all four styles.
    static const char* const Wzorce[4][4] = {
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
        {"Symbol", "Symbol", "Symbol", "Symbol"},
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}};
    static const char* const Nazwy[4] = {"TimesNewRoman", "CourierNew", "Symbol", "Arial"};
    // brakGlifu fills /Widths for codes inside the range that have no glyph, while brakujaca is
    // the width Length gives to codes outside the range.
    const int brakGlifu[4] = {778, 600, 600, 750};
    const int brakujaca[4] = {333, 600, 332, 272};
    const int i = static_cast<int>(r);

    FontMetricsEntry m;
    m.BaseFont = QByteArray(Nazwy[i]) + Przyrostki[styl];
    m.FirstChar = r == Rodzina::Symbol ? 30 : 32;
    m.LastChar = 255;
    m.MissingWidth = brakujaca[i];
    const CzcionkaStandardowa* wzor = czcionkaStandardowa(QLatin1String(Wzorce[i][styl]));
    for (int kod = m.FirstChar; kod <= 255; ++kod) {
        // The standard widths start at code 32, so codes 30 and 31, which Symbol includes, count
        // as having none and get 600.
        const int w = kod >= 32 ? wzor->szerokosci[kod - 32] : 0;
        // For Symbol these codes take the substitute width even if the standard table has a width
        // for them.
        const bool bezGlifu = r == Rodzina::Symbol ? (kod >= 127 && kod <= 160) || kod == 240 || kod == 255 : false;
        m.Widths[kod] = (w == 0 || bezGlifu) ? brakGlifu[i] : w;
    }
    const Deskryptor& d = Deskryptory[i][styl];
    m.Descriptor = "/Flags " + QByteArray::number(d.flagi) + " /FontBBox [" + d.ramka + "] /MissingWidth "
                 + QByteArray::number(d.brakujaca) + " /StemV " + QByteArray::number(d.stem) + " /StemH "
                 + QByteArray::number(d.stem) + " /ItalicAngle " + QByteArray::number(d.kat) + " /CapHeight "
                 + QByteArray::number(d.wysWersalikow) + " /XHeight " + QByteArray::number(d.wysX) + " /Ascent "
                 + QByteArray::number(d.wznos) + " /Descent " + QByteArray::number(d.zejscie) + " /Leading "
                 + QByteArray::number(d.interlinia) + " /MaxWidth " + QByteArray::number(d.maks) + " /AvgWidth "
                 + QByteArray::number(d.srednia);
    return m;
}

} // namespace

// Writes a Type 1 font without widths or a descriptor and adds nothing to FontMetrics_ or
// FontIndex_, so this call does not make the name measurable by Length. The spaces are removed
// from the caller's own string. Unlike LoadFont, a style outside 1 to 3 is taken as regular and
// does not throw.
void clsPDFCreator::LoadFontStandard(const QString& nazwa, QString& nazwaCzcionki, int styl) {
    nazwaCzcionki.remove(QLatin1Char(' '));
    const char* przyrostek = styl == 1 ? ",Bold" : styl == 3 ? ",BoldItalic" : styl == 2 ? ",Italic" : "";
    const bool symbole = nazwaCzcionki.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
                      || nazwaCzcionki.compare(QLatin1String("ZapfDingbats"), Qt::CaseInsensitive) == 0;
    const int n = BeginObj();
    WritePdfLine("<< /Type /Font /Subtype /Type1 /Name /" + nazwa.toLatin1() + " /BaseFont /" + nazwaCzcionki.toLatin1()
                 + przyrostek + " /Encoding " + (symbole ? QByteArray("/WinAnsiEncoding") : SlownikKodowania()) + " >>");
    EndObj();
    FontResources_ += "/" + nazwa.toLatin1() + " " + QByteArray::number(n) + " 0 R " + CR;
}

// Writes a TrueType font as two objects, the font and its descriptor, and records its metrics for
// Length. The caller's string is changed: "Times New Roman" comes back as "TIMESNEWROMAN".
void clsPDFCreator::LoadFont(const QString& nazwa, QString& nazwaCzcionki, int styl) {
    nazwaCzcionki = nazwaCzcionki.remove(QLatin1Char(' ')).toUpper();
    // A family that is none of the first three falls back to Arial without any notice.
    const Rodzina r = nazwaCzcionki == QLatin1String("TIMESNEWROMAN") ? Rodzina::TimesNewRoman
                    : nazwaCzcionki == QLatin1String("COURIERNEW")    ? Rodzina::CourierNew
                    : nazwaCzcionki == QLatin1String("SYMBOL")        ? Rodzina::Symbol
                                                                      : Rodzina::Arial;
    const FontMetricsEntry m = metrykiRodziny(r, styl);   // throws before anything is written
    // The entry is appended even when the name is already registered; FontIndex_ decides which
    // entry is used for measuring.
    FontMetrics_.append(m);

    const int n = BeginObj();
    const QByteArray kodowanie = r == Rodzina::Symbol ? QByteArray("/WinAnsiEncoding") : SlownikKodowania();
    // The descriptor is named as object n + 1 before it is written, and BeginObj(n + 1) below
    // claims exactly that number.
    WritePdfLine(QByteArray("<< /Type /Font ") + CR + "/Subtype /TrueType" + CR + "/Name /" + nazwa.toLatin1() + CR
                 + "/BaseFont /" + m.BaseFont + CR + "/FirstChar " + QByteArray::number(m.FirstChar) + CR + "/LastChar "
                 + QByteArray::number(m.LastChar) + CR + "/FontDescriptor " + QByteArray::number(n + 1) + " 0 R" + CR
                 + "/Encoding " + kodowanie + CR + "/Widths [");
    QByteArray linia;
    for (int kod = m.FirstChar; kod <= m.LastChar; ++kod) {
        linia += Num(m.Widths[kod]) + ' ';
        // The widths go out 16 to a line. Codes 32 to 255 are 224 widths, or 14 full lines; Symbol
        // starts at 30 and has 2 left over, which the test for LastChar writes out.
        if (kod == m.LastChar || (kod - m.FirstChar + 1) % 16 == 0) { WritePdfLine(linia); linia.clear(); }
    }
    WritePdfLine("] >>");
    EndObj();
    FontResources_ += "/" + nazwa.toLatin1() + " " + QByteArray::number(n) + " 0 R " + CR;
    // A name registered twice keeps measuring with its first metrics.
    if (!FontIndex_.contains(nazwa.toLower())) FontIndex_.insert(nazwa.toLower(), static_cast<int>(FontMetrics_.size()) - 1);
    BeginObj(n + 1);
    WritePdfLine(QByteArray("<<") + CR + "/Type /FontDescriptor" + CR + "/FontName /" + m.BaseFont + CR + m.Descriptor + CR + ">>");
    EndObj();
}

// Looks the name up without regard to case and gives nullptr for an unregistered one. The pointer
// leads into FontMetrics_, so it must not be kept across a LoadFont call, which may move the
// entries.
const FontMetricsEntry* clsPDFCreator::metryki(const QString& czcionka) const {
    const auto it = FontIndex_.constFind(czcionka.toLower());
    return it == FontIndex_.cend() ? nullptr : &FontMetrics_[*it];
}

// Adds up glyph widths in thousandths of the font size, then the spacings, applies the horizontal
// scaling in percent and converts from points to the user unit. "A B" in CourierNew at size 10 is
// 3 * 600 * 10 / 1000 = 18 points with no extra spacing and 100 percent scaling. An unregistered
// font measures 0.
double clsPDFCreator::Length(const QString& tekst, const QString& czcionka, double rozmiar) const {
    const FontMetricsEntry* m = metryki(czcionka);
    if (!m) return 0;
    // Measuring works on the encoded bytes, the same ones DrawText writes, so a Polish letter is
    // looked up by its code in the font's encoding.
    const QByteArray b = BajtyTekstu(tekst);
    double suma = 0;
    int odstepy = 0;
    for (char c : b) {
        const int kod = static_cast<unsigned char>(c);
        suma += (kod != 0 && kod >= m->FirstChar && kod <= m->LastChar) ? m->Widths[kod] : m->MissingWidth;
        if (kod == 32) ++odstepy;
    }
    const double w = (suma * rozmiar / 1000 + odstepy * WordSpacing_ + b.size() * CharSpacing_) * HorizontalScaling_ / 100;
    return FromPoints(w);
}

// Each of these three setters both stores the value and writes the operator. Length reads the
// stored value, so writing the operator alone would make the measured and the drawn width differ.
void clsPDFCreator::SetWordSpacing(double v) { WordSpacing_ = v; WritePdfLine(Num(v) + " Tw"); }
void clsPDFCreator::SetCharSpacing(double v) { CharSpacing_ = v; WritePdfLine(Num(v) + " Tc"); }
void clsPDFCreator::SetTextHorizontalScaling(double v) { HorizontalScaling_ = v; WritePdfLine(Num(v) + " Tz"); }
void clsPDFCreator::SetTextRenderingMode(double tryb) {
    // Modes 0 to 2 fill, stroke, or do both; other values are ignored and leave the mode in force.
    if (tryb >= 0 && tryb <= 2) WritePdfLine(Num(tryb) + " Tr");
}

void clsPDFCreator::DrawText(double& x, double y, const QString& tekst, const QString& czcionka, double rozmiar,
                             int wyrownanie, double obrot) {
    // The shift is made in the caller's x. With a text 40 wide and x at 100, alignment 1 ends the
    // text at 100 by starting at 60, and 2 centres it by starting at 80. An unregistered font
    // measures 0 and stays at x.
    if (wyrownanie == 1) x -= Length(tekst, czcionka, rozmiar);
    else if (wyrownanie == 2) x -= Length(tekst, czcionka, rozmiar) / 2;
    WritePdfLine("BT");
    WritePdfLine("/" + czcionka.toLatin1() + " " + Num(rozmiar) + " Tf");
    if (obrot != 0) {
        const double f = std::numbers::pi / 180;
        const double s = std::sin(f * obrot), c = std::cos(f * obrot);
        // Tm sets the whole text matrix, so rotation and position go in together. At 90 degrees
        // the first four numbers are 0 1 -1 0.
        WritePdfLine(Num(c) + " " + Num(s) + " " + Num(-s) + " " + Num(c) + " " + Pkt(x) + " " + Pkt(y) + " Tm");
    } else {
        // BT has reset the text matrix to identity, so this relative move works as an absolute
        // position.
        WritePdfLine(Pkt(x) + " " + Pkt(y) + " Td");
    }
    WritePdfLine("(" + EscapeText(BajtyTekstu(tekst)) + ") Tj");
    WritePdfLine("ET");
}

void clsPDFCreator::DrawTextPL(double x, double y, const QString& tekst, const QString& czcionka, double rozmiar, double obrot) {
    // The fonts' encoding holds the Polish letters, so the text is drawn as it stands.
    DrawText(x, y, tekst, czcionka, rozmiar, 0, obrot);
}

} // namespace klient::pdf
