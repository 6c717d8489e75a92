#include "pdf/MetrykiStandardowe.h"

#include "common/base/StronyKodowe.h"

namespace klient::pdf {

const CzcionkaStandardowa* czcionkaStandardowa(const QString& nazwa) {
    for (const auto& c : CzcionkiStandardowe)
        if (nazwa == QLatin1String(c.nazwa)) return &c;
    return nullptr;
}

const QByteArray& SlownikKodowania() {
    static const QByteArray slownik = [] {
        // The upper half names every glyph of Windows-1250; the lower half is the same in
        // both encodings.
        QByteArray d = "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [";
        int poprzedni = -2;
        for (int kod = 128; kod < 256; ++kod) {
            const char* n = NazwyGlifow[kod - 32];
            if (!*n) continue;
            if (kod != poprzedni + 1) d += ' ' + QByteArray::number(kod);
            d += " /" + QByteArray(n);
            poprzedni = kod;
        }
        return d + " ] >>";
    }();
    return slownik;
}

QByteArray BajtyTekstu(const QString& tekst) { return doWin1250(tekst); }

} // namespace klient::pdf
