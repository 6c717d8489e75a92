// VideoTel transfer files: one transfer per line that begins with a double quote, nine
// fields cut by the positions of quotes and blanks after blank runs are shortened.
#include "exchange/FormatyPrzelewow.h"

#include "exchange/PolaPlikow.h"
#include "exchange/ZnakiWymiany.h"

#include <QIODevice>

namespace klient::wymiana {

namespace {

PrzelewWymiany czytajLinie(QString r, int nr) {
    r.replace(QLatin1String("   "), QLatin1String(" "));
    r.replace(QLatin1String("  "), QLatin1String(" "));
    r.remove(0, 1);
    int p = 0;   // 1-based position of the previous find
    // Drops the front of the line up to position p + `skok` (nothing for 0), then takes
    // the text before the first `czego`, which must be there.
    auto pole = [&](int skok, const QString& czego) {
        if (skok > 0) r = r.mid(p + skok - 1);
        const int i = r.indexOf(czego);
        if (i < 0) throw BladFormatu(nr, QStringLiteral("Zły format linii %1").arg(nr));
        p = i + 1;
        return r.left(i);
    };
    const QString cudz = QStringLiteral("\"");
    PrzelewWymiany w;
    w.bank2 = pole(0, cudz).left(30);
    w.nazwaOdbiorcy = LinieVideoTel(pole(3, cudz));
    w.rachunekOdbiorcy = pole(3, cudz).remove(QLatin1Char(' '));
    pole(2, QStringLiteral(" "));
    const QString kwota = pole(1, QStringLiteral(" "));
    w.kwota = LiczbaNaPoczatku(kwota);
    SprawdzKwote(w, kwota);
    w.bank1 = pole(3, cudz).left(30);
    w.nazwaNadawcy = LinieVideoTel(pole(2, QStringLiteral(" \"")));
    w.maNadawce = true;
    w.rachunekNadawcy = pole(2, cudz);
    w.tytul = LinieVideoTel(pole(3, cudz));
    return w;
}

} // namespace

PlikWymiany FormatVideoTel::czytaj(QIODevice& plik, StronaKodowa strona) const {
    PlikWymiany wynik;
    int nr = 0;
    for (const QByteArray& linia : LiniePliku(plik)) {
        ++nr;
        if (linia.size() <= 10 || linia[0] != '"') continue;
        wynik.przelewy.push_back(czytajLinie(ZPliku(linia, strona), nr));
    }
    return wynik;
}

} // namespace klient::wymiana
