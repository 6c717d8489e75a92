/*
 * Emits the skeleton of a PDF as one forward-only byte stream: numbered objects, pages, reusable
 * forms and the closing cross-reference table. Output passes through WriteBytes, whose running
 * offset feeds both the object table kept by BeginObj and the stream lengths. Pages and forms
 * share one pattern: the opening call refers to a length object by a number not yet used, and the
 * common ending writes that object. Closing fills the reserved objects, builds the table from the
 * collected offsets and commits the file.
 */
#include "pdf/clsPDFCreator.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/Random.h"

#include <QDir>

namespace klient::pdf {

namespace {
constexpr char CR = '\r';
}

clsPDFCreator::clsPDFCreator() {
    setTitle(QStringLiteral("Potwierdzenie przelewu"));
    setPaperSize(0);
}

// A document never closed leaves the file that was there as it was.
clsPDFCreator::~clsPDFCreator() = default;

// A value outside 0..3 is stored but leaves the dimensions as they were. The sizes are points,
// whatever ScaleMode is.
void clsPDFCreator::setPaperSize(int v) {
    PaperSize_ = v;
    switch (v) {
    case 0: PaperWidth_ = 595.2; PaperHeight_ = 842; break;
    case 1: PaperWidth_ = 842; PaperHeight_ = 1190.5; break;
    case 2: PaperWidth_ = 612; PaperHeight_ = 792; break;
    case 3: PaperWidth_ = 612; PaperHeight_ = 864; break;
    default: break;
    }
}

// In mode 2 a length of 25.4 becomes 72 points; an unknown mode turns every length into 0. The
// margin and paper setters convert at once, so ScaleMode has to be set before them.
double clsPDFCreator::ToPoints(double v) const {
    switch (ScaleMode_) {
    case 0: return v;
    case 1: return v * 72;
    case 2: return v * 72 / 25.4;
    case 3: return v * 72 / 2.54;
    default: return 0;
    }
}

double clsPDFCreator::FromPoints(double v) const {
    switch (ScaleMode_) {
    case 0: return v;
    case 1: return v / 72;
    case 2: return v / 72 * 25.4;
    case 3: return v / 72 * 2.54;
    default: return 0;
    }
}

// Throws before InitPDFFile and after ClosePDFFile, when no file is held. Bytes that bypassed this
// method would put every later offset in the cross-reference table out of step.
void clsPDFCreator::WriteBytes(const QByteArray& bajty) {
    if (!plik_) throw BladPliku(75, QStringLiteral("Nie można zapisać pliku PDF"), QStringLiteral("clsPDFCreator"));
    plik_->zapisz(bajty);
    pozycja_ += bajty.size();
}

void clsPDFCreator::WritePdfLine(const QByteArray& linia) { WriteBytes(linia + "\r\n"); }

// 0 takes the next free number. An explicit number either fills a reserved object, leaving
// LastObject_ alone, or raises LastObject_ to itself.
int clsPDFCreator::BeginObj(int n) {
    if (n == 0) n = LastObject_ + 1;
    if (n > 32767) throw Blad(6, QStringLiteral("Przepełnienie: za dużo obiektów PDF"), QStringLiteral("clsPDFCreator"));
    if (n > LastObject_) LastObject_ = n;
    while (ObjectOffsets_.size() < LastObject_) ObjectOffsets_.append(QByteArray());
    // Must be taken before the object's first line goes out. The version line occupies 10 bytes,
    // so object 1 gets "0000000010 00000 n".
    ObjectOffsets_[n - 1] = QByteArray::number(pozycja_).rightJustified(10, '0') + " 00000 n";
    WritePdfLine(QByteArray::number(n) + " 0 obj");
    return n;
}

void clsPDFCreator::InitPDFFile(QString& nazwaPliku) {
    plik_.reset();
    if (nazwaPliku.isEmpty()) {
        const QDateTime t = Teraz();
        // Day 5, 14:03:09 and the random digit 7 give 51403097, hence "~3105959.pdf".
        const qulonglong liczba = (t.toString(QStringLiteral("dHHmmss")) + QString::number(random().ponizej(10))).toULongLong();
        nazwaPliku = QDir(G().KatalogProgramu).filePath(QStringLiteral("~") + QString::number(liczba, 16).toUpper() + QStringLiteral(".pdf"));
    }
    plik_ = std::make_unique<ZapisPliku>(nazwaPliku);
    pozycja_ = 0;
    WritePdfLine("%PDF-1.3");
    LastObject_ = 0;
    BeginObj(1);
    WritePdfLine(QByteArray("<<") + CR + "/Title " + TekstInfo(Title_) + CR + "/Author ()" + CR
                 + "/Creator  (Telvano)" + CR + "/Producer (Telvano klient)" + CR + "/CreationDate ("
                 + DataPdf(Teraz()) + ")" + CR + ">>");
    EndObj();
    BeginObj(2);
    WritePdfLine(QByteArray("<<") + CR + "/Type /Catalog" + CR + "/Pages 3 0 R" + CR + "/PageLayout /OneColumn" + CR
                 + "/PageMode /UseNone" + CR + "/Lang (pl) " + CR
                 + "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>" + CR + ">>");
    EndObj();
    // Reserves 3 and 4, so the catalog can already point at 3 and the next free object is 5. Their
    // table entries stay empty until ClosePDFFile.
    LastObject_ = 4;
    while (ObjectOffsets_.size() < LastObject_) ObjectOffsets_.append(QByteArray());
}

int clsPDFCreator::BeginPage() {
    if (Pages_ >= 32767) throw Blad(6, QStringLiteral("Przepełnienie: za dużo stron PDF"), QStringLiteral("clsPDFCreator"));
    ++Pages_;
    // Page p counts on p + 1 being its content and p + 2 the length of that content. Starting
    // another object before EndPage would give the length a different number and break the
    // reference.
    const int p = BeginObj();
    WritePdfLine(QByteArray("<<") + CR + "/Type /Page" + CR + "/Parent 3 0 R" + CR + "/Contents "
                 + QByteArray::number(p + 1) + " 0 R" + CR + ">>");
    EndObj();
    PageKids_ += QByteArray::number(p) + " 0 R ";
    BeginObj(p + 1);
    WritePdfLine("<< /Length " + QByteArray::number(p + 2) + " 0 R >>" + CR + "stream");
    // Counting starts after the line end that follows the stream keyword; the form calls written
    // next belong to the page content and are included.
    StreamStart_ = pozycja_;
    DrawPageObjects();
    // A new content stream begins with the default text state, so the remembered values return to
    // the same defaults.
    CharSpacing_ = 0;
    WordSpacing_ = 0;
    HorizontalScaling_ = 100;
    return Pages_;
}

void clsPDFCreator::KoniecStrumienia() {
    // Measured before endstream, so it includes the line end of the last content line. The length
    // is known only now, which is why it is an object of its own rather than a number in the
    // dictionary.
    const qint64 dlugosc = pozycja_ - StreamStart_;
    WritePdfLine("endstream");
    EndObj();
    BeginObj();
    WritePdfLine(QByteArray::number(dlugosc));
    EndObj();
}

void clsPDFCreator::EndPage() { KoniecStrumienia(); }
void clsPDFCreator::EndObject() { KoniecStrumienia(); }

// The clipping box uses the margin and paper size of this moment, while ClosePDFFile writes the
// page boxes from the final values; set both beforehand. A form appears automatically only on
// pages begun after it.
void clsPDFCreator::StartObject(const QString& nazwa, int wyborStron) {
    const int f = BeginObj();
    const QByteArray n = nazwa.toLatin1();
    WritePdfLine(QByteArray("<<") + CR + "/Type /XObject" + CR + "/Subtype /Form" + CR + "/FormType 1" + CR + "/Name /" + n
                 + CR + "/BBox [" + Num(Margin_) + " " + Num(Margin_) + " " + Num(PaperWidth_ - Margin_) + " "
                 + Num(PaperHeight_ - Margin_) + "]" + CR + "/Matrix [1 0 0 1 0 0]" + CR + "/Length "
                 + QByteArray::number(f + 1) + " 0 R >>" + CR + "stream");
    StreamStart_ = pozycja_;
    FormResources_ += "/" + n + " " + QByteArray::number(f) + " 0 R " + CR;
    FormObjects_.append({nazwa, wyborStron});
}

void clsPDFCreator::DrawObject(const QString& nazwa) { WritePdfLine("/" + nazwa.toLatin1() + " Do"); }

void clsPDFCreator::DrawPageObjects() {
    const int p = Pages_;
    for (const auto& f : FormObjects_) {
        const int s = f.PageSelection;
        // Selection 12 draws on pages 3, 5 and so on but not on 1. With 15 the test for 7 wins, so
        // page 1 is drawn too. Selection 0 leaves the form to explicit DrawObject calls.
        const bool rysuj = (p % 2 == 0 && (s & 2)) || ((s & 7) == 7) || (p % 2 == 1 && (s & 4) && !((s & 8) && p == 1));
        if (rysuj) WritePdfLine("/" + f.Name.toLatin1() + " Do");
    }
}

void clsPDFCreator::ClosePDFFile() {
    ResourcesObject_ = BeginObj(4);
    QByteArray r = QByteArray("<<") + CR;
    if (!FontResources_.isEmpty()) r += QByteArray("/Font <<") + CR + FontResources_ + ">>" + CR;
    r += "/ProcSet [/PDF /Text";
    if (!ImageResources_.isEmpty()) r += " /ImageB /ImageC /ImageI";
    r += QByteArray(" ]") + CR;
    if (!ImageResources_.isEmpty() || !FormResources_.isEmpty())
        r += QByteArray("/XObject <<") + CR + ImageResources_ + CR + FormResources_ + ">>" + CR;
    r += ">>";
    WritePdfLine(r);
    EndObj();

    // Boxes, rotation and resources stand on the page tree root and are inherited, so one paper
    // size and orientation apply to the whole document.
    BeginObj(3);
    WritePdfLine(QByteArray("<<") + CR + "/Type /Pages" + CR + "/Count " + QByteArray::number(Pages_) + CR + "/MediaBox [0 0 "
                 + Num(PaperWidth_) + " " + Num(PaperHeight_) + "]" + CR + "/CropBox [" + Num(Margin_) + " " + Num(Margin_)
                 + " " + Num(PaperWidth_ - Margin_) + " " + Num(PaperHeight_ - Margin_) + "]" + CR
                 + (Orientation_ == 1 ? "/Rotate 90" : "") + CR + "/Kids [" + PageKids_ + " ]" + CR + "/Resources "
                 + QByteArray::number(ResourcesObject_) + " 0 R" + CR + ">>");
    EndObj();

    // Offset of the word xref itself, which startxref must give for a reader to find the table.
    const qint64 xref = pozycja_;
    QByteArray t = "xref\r\n0 " + QByteArray::number(LastObject_ + 1) + "\r\n0000000000 65535 f\r\n";
    // Each entry is exactly 20 bytes with its CR LF, as the format demands. The extra leading
    // entry is object 0, hence the + 1 in the count and in /Size.
    for (const QByteArray& o : ObjectOffsets_) t += (o.isEmpty() ? QByteArray("0000000000 65535 f") : o) + "\r\n";
    WriteBytes(t);
    WritePdfLine(QByteArray("trailer") + CR + "<<" + CR + "/Size " + QByteArray::number(LastObject_ + 1) + CR + "/Info 1 0 R"
                 + CR + "/Root 2 0 R" + CR + ">>");
    WritePdfLine(QByteArray("startxref") + CR + QByteArray::number(xref));
    WritePdfLine(QByteArray("%%EOF") + CR);
    // Only this puts the file in place; an exception before it leaves any earlier file of that
    // name untouched.
    plik_->zatwierdz();
    plik_.reset();
}

} // namespace klient::pdf
