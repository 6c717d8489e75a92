// BMP images of clsPDFCreator.
#include "pdf/clsPDFCreator.h"

#include <QFile>

namespace klient::pdf {

namespace {
constexpr char CR = '\r';
}

// Returns false and writes nothing when the file is missing, cannot be opened or is refused by
// CzytajBmp. Any nonzero szary asks for grey.
bool clsPDFCreator::LoadImgFromBMPFile(const QString& nazwa, const QString& plik, int szary) {
    QFile f(plik);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const auto obraz = CzytajBmp(f.readAll(), szary != 0);
    if (!obraz) return false;
    LoadImgFromArray(nazwa, *obraz);
    return true;
}

void clsPDFCreator::LoadImgFromArray(const QString& nazwa, const ObrazBmp& o) {
    const QByteArray cs = o.szary ? "DeviceGray" : "DeviceRGB";
    // The image takes object n, its length n + 1 and its palette n + 2. The dictionary names the
    // later two before they exist, so no other object may be opened in between.
    const int n = BeginObj();
    QByteArray slownik = QByteArray("<<") + CR + "/Type /XObject" + CR + "/Subtype /Image" + CR + "/Name /" + nazwa.toLatin1()
                       + CR + "/Width " + QByteArray::number(o.szerokosc) + CR + "/Height " + QByteArray::number(o.wysokosc);
    if (EncodeASCII85_) slownik += QByteArray(1, CR) + "/Filter /ASCII85Decode";
    WritePdfLine(slownik);
    if (o.glebia == 24)
        WritePdfLine(QByteArray("/BitsPerComponent 8") + CR + "/ColorSpace /" + cs + CR + "/Length " + QByteArray::number(n + 1) + " 0 R");
    else
        WritePdfLine("/BitsPerComponent " + QByteArray::number(o.glebia) + CR + "/ColorSpace [/Indexed /" + cs + " "
                     + QByteArray::number((1 << o.glebia) - 1) + " " + QByteArray::number(n + 2) + " 0 R]" + CR + "/Length "
                     + QByteArray::number(n + 1) + " 0 R");
    // The data stands between "stream" CR LF and CR LF "endstream"; the length counts all of it.
    const QByteArray t = EncodeASCII85_ ? EncodeA85(o.dane) : o.dane;
    WritePdfLine(">>\r\nstream");
    WriteBytes(t);
    WritePdfLine("");
    WritePdfLine("endstream");
    EndObj();
    ImageResources_ += "/" + nazwa.toLatin1() + " " + QByteArray::number(n) + " 0 R " + CR;
    BeginObj();
    WritePdfLine(QByteArray::number(t.size()));
    EndObj();
    // Depths up to 8 bits store palette indexes, the highest being (1 << glebia) - 1: 15 for 4
    // bits, 255 for 8. This object must come right after the length, where /Indexed looks for it.
    if (o.glebia <= 8) {
        BeginObj();
        const QByteArray p = EncodeASCII85_ ? EncodeA85(o.paleta) : o.paleta;
        WritePdfLine(QByteArray("<<") + (EncodeASCII85_ ? QByteArray("/Filter /ASCII85Decode") + CR : QByteArray()) + "/Length "
                     + QByteArray::number(p.size()) + " >>\r\nstream");
        WriteBytes(p);
        WritePdfLine("");
        WritePdfLine("endstream");
        EndObj();
    }
}

// The matrix w 0 0 -h x y maps the image's unit square so that its bottom edge lies at y and its
// top edge at y - h. The q and Q pair keeps the matrix from acting on later drawing.
void clsPDFCreator::DrawImg(const QString& nazwa, double x, double y, double w, double h) {
    WritePdfLine(QByteArray("q") + CR + Pkt(w) + "  0 0 -" + Pkt(h) + " " + Pkt(x) + " " + Pkt(y) + " cm" + CR + "/"
                 + nazwa.toLatin1() + " Do" + CR + "Q");
}

} // namespace klient::pdf
