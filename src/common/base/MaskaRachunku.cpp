/*
 * Lays an account number into fixed groups, walking mask and text backwards together.
 */
#include "common/base/MaskaRachunku.h"

namespace klient {

QString MaskaRachunku(const QString& rachunek) {
    static const QString maska = QStringLiteral("@@ @@@@ @@@@ @@@@ @@@@ @@@@ @@@@");
    QString wynik = maska;
    qsizetype z = rachunek.size() - 1;
    for (qsizetype i = maska.size() - 1; i >= 0; --i) {
        if (maska.at(i) != QLatin1Char('@')) continue;
        wynik[i] = z >= 0 ? rachunek.at(z--) : QLatin1Char(' ');
    }
    // With 28 characters z ends at 1, so the first two go in front.
    if (z >= 0) wynik.prepend(rachunek.left(z + 1));
    return wynik;
}

} // namespace klient
