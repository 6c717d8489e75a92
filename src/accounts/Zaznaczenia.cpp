/*
 * Changes account ticks with single UPDATE statements on the given connection, without reading a
 * tick first.
 */
#include "accounts/Zaznaczenia.h"

#include "db/Polaczenie.h"

namespace klient::rachunki {

void PrzelaczZaznaczenie(db::Polaczenie& p, qint64 numerOperatora, qint64 nrRach) {
    // A NULL tick becomes 1 as well, because comparing NULL with 1 falls to ELSE.
    p.wykonaj(QStringLiteral("UPDATE RachunkiDostepne SET Zaznacz = CASE WHEN Zaznacz = 1 THEN 0 ELSE 1 END "
                             "WHERE Numer = ? AND NrRach = ?"),
              {numerOperatora, nrRach});
}

void ZaznaczWszystkie(db::Polaczenie& p, qint64 numerOperatora, bool zaznacz) {
    p.wykonaj(QStringLiteral("UPDATE RachunkiDostepne SET Zaznacz = ? WHERE Numer = ?"), {zaznacz ? 1 : 0, numerOperatora});
}

} // namespace klient::rachunki
