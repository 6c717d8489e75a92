// zrkPDF: bookmarks and the outline written from them.
#include "pdf/zrkPDF.h"

#include "pdf/PdfTekst.h"

namespace klient::pdf {

void zrkPDF::PDFSetBookmark(const QString& tekst, qint16 poziom, double& y) {
    // `y` is a reference, so a caller that passes -1 gets the resolved position back.
    if (y == -1) y = dPosY;
    // The tree stays well formed: the first bookmark is at the top level and each one is
    // at most one level below the one before it.
    int p = std::max<int>(0, poziom);
    // After a bookmark at level 0 a request for level 3 is stored as 1. PutBookmarks reads `lru[L
    // - 1]` on the strength of this.
    p = aBookmarks.isEmpty() ? 0 : std::min(p, aBookmarks.last().Level + 1);
    aBookmarks.append({tekst, p, y, std::max<int>(1, iPageNumber)});
}

void zrkPDF::PutBookmarks() {
    iOutlineRoot = 0;
    const int B = static_cast<int>(aBookmarks.size());
    if (B == 0) return;
    // `lru[k]` is the index of the latest bookmark at level k. Levels 0, 1, 1, 0 make 1 the First
    // and 2 the Last of bookmark 0, link 1 with 2 and 0 with 3, and leave 3 in `lru[0]`.
    QList<int> lru;
    int poziom = 0;
    for (int i = 0; i < B; ++i) {
        BookmarkRecord& b = aBookmarks[i];
        const int L = b.Level;
        if (L < 1) {
            // Index B, one past the last bookmark, stands for the root, which gets the number M +
            // B below.
            b.Parent = B;
        } else {
            const int p = lru[L - 1];
            b.Parent = p;
            aBookmarks[p].Last = i;
            if (L > poziom) aBookmarks[p].First = i;
        }
        if (L <= poziom && i >= 1) {
            const int q = lru[L];
            aBookmarks[q].Next = i;
            b.Prev = q;
        }
        lru.resize(L + 1);
        lru[L] = i;
        poziom = L;
    }
    // The references use numbers not handed out yet, so the items must take M to M + B - 1 in
    // order and the root the next one.
    const int M = iObjectCount + 1;
    auto ref = [M](int i) { return QByteArray::number(M + i) + " 0 R"; };
    for (int i = 0; i < B; ++i) {
        const BookmarkRecord& b = aBookmarks[i];
        const int N = ++iObjectCount;
        QByteArray o;
        AddLine(o, QByteArray::number(N) + " 0 obj");
        AddLine(o, "<</Title " + TekstInfo(b.Text));
        AddLine(o, "/Parent " + ref(b.Parent));
        if (b.Prev >= 0) AddLine(o, "/Prev " + ref(b.Prev));
        if (b.Next >= 0) AddLine(o, "/Next " + ref(b.Next));
        if (b.First >= 0) AddLine(o, "/First " + ref(b.First));
        if (b.Last >= 0) AddLine(o, "/Last " + ref(b.Last));
        const int strona = std::min<int>(b.Page, static_cast<int>(aPageObjects.size()));
        // PDF measures y from the bottom of the page, hence the height minus the scaled position.
        // 841.89 serves when no height is stored.
        const double wys = aPageHeight.value(std::min<int>(strona, aPageHeight.size()) - 1, 841.89);
        AddLine(o, "/Dest [" + QByteArray::number(aPageObjects.value(strona - 1)) + " 0 R /XYZ 0 "
                       + FormatDecimal(wys - b.Y * dScale, 2) + " null]");
        AddLine(o, "/Count 0>>");
        AddLine(o, "endobj");
        zapiszObiekt(o);
    }
    iOutlineRoot = ++iObjectCount;
    QByteArray o;
    AddLine(o, QByteArray::number(iOutlineRoot) + " 0 obj");
    AddLine(o, "<</Type /Outlines /First " + ref(0));
    AddLine(o, "/Last " + ref(lru[0]) + ">>");
    AddLine(o, "endobj");
    zapiszObiekt(o);
}

} // namespace klient::pdf
