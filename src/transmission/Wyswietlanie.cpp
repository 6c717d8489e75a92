/*
 * Builds the clock, percentage and counter texts, and counts the bank's telephone numbers while
 * checking that they are filled in without a gap.
 */
#include "transmission/Wyswietlanie.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace klient::transmisja {

// The sign is ignored. 3725000 ms is 3725 s: 1 hour, 2 minutes from the remaining 125 s, and 5
// seconds, shown as 01:02:05.
QString TekstZegara(qint64 ms) {
    const double s = std::abs(ms) / 1000.0;
    const qint64 godziny = static_cast<qint64>(s / 3600);
    const qint64 minuty = static_cast<qint64>((s - godziny * 3600) / 60);
    const qint64 sekundy = std::llround(s) % 60;
    const auto dwie = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return dwie(godziny) + QLatin1Char(':') + dwie(minuty) + QLatin1Char(':') + dwie(sekundy);
}

QString TekstProcentu(int wartosc, int maks) {
    if (maks == 0) return QString();
    // The Polish locale writes a decimal comma: 1 of 3 gives 33,33%.
    return QLocale(QLocale::Polish, QLocale::Poland).toString(wartosc * 100.0 / maks, 'f', 2) + QLatin1Char('%');
}

QString TekstLicznika(int wartosc, int maks) { return QStringLiteral("%1/%2").arg(wartosc).arg(maks); }

int LiczbaTelefonow(const QStringList& telefony, QString& blad) {
    // value gives an empty string past the end, so a short list counts as blank numbers.
    const auto jest = [&](int i) { return !telefony.value(i).trimmed().isEmpty(); };
    const QString pierwszy = QStringLiteral("Nie zdefiniowano pierwszego numeru telefonu w banku !");
    blad.clear();
    int n = 0;
    if (jest(0)) n = 1;
    if (jest(1)) {
        if (!jest(0)) {
            blad = pierwszy;
            return 0;
        }
        ++n;
    }
    if (jest(2)) {
        if (!jest(0)) {
            blad = pierwszy;
            return 0;
        }
        // First and third without the second return 0, not 2.
        if (!jest(1)) {
            blad = QStringLiteral("Nie zdefiniowano drugiego numeru telefonu w banku !");
            return 0;
        }
        ++n;
    }
    if (n == 0) blad = QStringLiteral("Nie zdefiniowano numeru telefonu w banku !");
    return n;
}

} // namespace klient::transmisja
