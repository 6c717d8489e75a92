/*
 * Turns text into a count of ten-thousandths and back, in integers throughout. Reading refuses
 * what it cannot hold exactly, while grosze(), zaokraglona() and tekst() share zaokraglij(), so a
 * shown amount and a computed one round alike.
 */
#include "common/base/Kwota.h"

namespace klient {

namespace {
std::int64_t potega10(int n) { std::int64_t p = 1; while (n-- > 0) p *= 10; return p; }

// The remainder carries the sign of j, so subtracting it cuts toward zero: -12350 with krok 100
// gives -12300, and the half then moves it away from zero to -12400.
std::int64_t zaokraglij(std::int64_t j, std::int64_t krok) {
    const std::int64_t reszta = j % krok;
    std::int64_t w = j - reszta;
    if (2 * (reszta < 0 ? -reszta : reszta) >= krok) w += (j < 0 ? -krok : krok);
    return w;
}
} // namespace

std::optional<Kwota> Kwota::zTekstu(const QString& tekst) {
    const QString t = tekst.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool ujemna = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) { ujemna = t[0] == QLatin1Char('-'); ++i; }
    std::int64_t cala = 0, ulamek = 0;
    int cyfrCalych = 0, cyfrUlamka = 0;
    bool poSeparatorze = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - '0';
            if (poSeparatorze) {
                // Decimals past the fourth pass only as zeros: "1,50000" is read, "1,50001"
                // refused rather than rounded.
                if (++cyfrUlamka > 4) { if (d != 0) return std::nullopt; continue; }
                ulamek = ulamek * 10 + d;
            } else {
                // Fourteen digits times Skala stay below 10^18, which fits 64 bits; leading zeros
                // count toward the limit.
                if (++cyfrCalych > 14) return std::nullopt;
                cala = cala * 10 + d;
            }
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !poSeparatorze) {
            poSeparatorze = true;
        } else if ((c == QLatin1Char(' ') || c == QChar(0x00A0)) && !poSeparatorze && cyfrCalych > 0) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (cyfrCalych == 0 && cyfrUlamka == 0) return std::nullopt;
    // Pads to four decimals: "1,5" has ulamek 5, which becomes 5000, so j is 15000.
    while (cyfrUlamka < 4) { ulamek *= 10; ++cyfrUlamka; }
    const std::int64_t j = cala * Skala + ulamek;
    return zJednostek(ujemna ? -j : j);
}

std::int64_t Kwota::grosze() const { return zaokraglij(j_, 100) / 100; }

Kwota Kwota::zaokraglona(int miejsc) const {
    if (miejsc >= 4) return *this;
    return zJednostek(zaokraglij(j_, potega10(4 - (miejsc < 0 ? 0 : miejsc))));
}

QString Kwota::tekst(int miejsc, QChar separator) const {
    if (miejsc < 0) miejsc = 0;
    if (miejsc > 4) miejsc = 4;
    const std::int64_t krok = potega10(4 - miejsc);
    // The sign is taken after rounding, so -40 units with two decimals print as "0,00", without a
    // minus.
    const std::int64_t z = zaokraglij(j_, krok) / krok;   // value in 10^-miejsc units
    const std::int64_t a = z < 0 ? -z : z;
    const std::int64_t dz = potega10(miejsc);
    QString s = QString::number(a / dz);
    if (miejsc > 0)
        s += separator + QString::number(a % dz).rightJustified(miejsc, QLatin1Char('0'));
    if (z < 0) s.prepend(QLatin1Char('-'));
    return s;
}

} // namespace klient
