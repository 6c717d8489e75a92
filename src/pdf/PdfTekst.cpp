/*
 * Formats numbers, strings, dates and binary data as PDF syntax, each function building its result
 * from its arguments alone. FormatNum and FormatDecimal scale the value to an integer and share
 * cyfry to place the point; they differ in rounding and in trailing zeros. FormatNum hands values
 * too large for that integer to LiczbaOgolna.
 */
#include "pdf/PdfTekst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace klient::pdf {

namespace {

// Digits of |n| with `miejsca` of them after the point (n holds the value times 10^miejsca).
QByteArray cyfry(std::uint64_t n, int miejsca, bool obetnijZera) {
    // Zeros are added in front until one digit is left before the point: 5 with 3 places becomes
    // 0005, then 0.005.
    QByteArray s = QByteArray::number(static_cast<qulonglong>(n));
    if (miejsca == 0) return s;
    if (s.size() <= miejsca) s.prepend(QByteArray(miejsca - s.size() + 1, '0'));
    QByteArray calk = s.left(s.size() - miejsca), ulamek = s.mid(s.size() - miejsca);
    if (obetnijZera) {
        while (!ulamek.isEmpty() && ulamek.endsWith('0')) ulamek.chop(1);
        if (ulamek.isEmpty()) return calk;
    }
    return calk + '.' + ulamek;
}

double potega(int miejsca) { return std::pow(10.0, miejsca); }

} // namespace

QByteArray FormatNum(double wartosc, int miejsca) {
    if (!std::isfinite(wartosc)) return "0";
    const double skalowana = std::nearbyint(wartosc * potega(miejsca));   // half to even
    // Tested after rounding, so -0.0001 at 3 places gives "0" without a sign.
    if (skalowana == 0) return "0";
    if (std::fabs(skalowana) >= 9.0e18) return LiczbaOgolna(wartosc);
    const auto n = static_cast<std::uint64_t>(std::fabs(skalowana));
    return (skalowana < 0 ? "-" : "") + cyfry(n, miejsca, true);
}

QByteArray FormatDecimal(double wartosc, int miejsca) {
    if (!std::isfinite(wartosc)) wartosc = 0;
    const double skalowana = std::round(wartosc * potega(miejsca));        // half away from zero
    const auto n = static_cast<std::uint64_t>(std::fabs(skalowana));
    // The sign is taken from the rounded value, so -0.004 at 2 places gives "0.00".
    QByteArray s = cyfry(n, miejsca, false);
    if (miejsca == 0) s += '.';
    return (skalowana < 0 ? "-" : "") + s;
}

QByteArray LiczbaOgolna(double wartosc) {
    if (!std::isfinite(wartosc) || wartosc == 0) return "0";
    // Digits before the point, at least 1. For 28.34 it is 2, which leaves 13 decimals of the 15.
    const int przedPrzecinkiem = std::max(1, static_cast<int>(std::floor(std::log10(std::fabs(wartosc)))) + 1);
    const int miejsca = std::clamp(15 - przedPrzecinkiem, 0, 15);
    QByteArray s = QByteArray::number(wartosc, 'f', miejsca);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s;
}

QByteArray EscapeText(const QByteArray& tekst) {
    QByteArray w;
    w.reserve(tekst.size() + 8);
    for (char c : tekst) {
        if (c == '\\' || c == '(' || c == ')') w += '\\';
        w += c;
    }
    return w;
}

QByteArray TekstInfo(const QString& tekst) {
    bool ascii = true;
    for (QChar c : tekst) ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii) return '(' + EscapeText(tekst.toLatin1()) + ')';
    QByteArray w = "<FEFF";
    // The added 0x10000 forces five hex digits and mid(1) drops the first, keeping leading zeros:
    // U+0105 gives 10105, then 0105.
    for (QChar c : tekst) w += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return w + '>';
}

QByteArray DataPdf(const QDateTime& kiedy) {
    QByteArray d = "D:" + kiedy.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const int sekundy = kiedy.offsetFromUtc();
    if (sekundy == 0) return d + 'Z';
    // Works on the absolute offset: -5400 seconds is 90 minutes, written -01'30'. Adding 100 and
    // dropping the first digit pads to two places.
    const int minuty = std::abs(sekundy) / 60;
    return d + (sekundy < 0 ? '-' : '+') + QByteArray::number(minuty / 60 + 100).mid(1) + '\''
         + QByteArray::number(minuty % 60 + 100).mid(1) + '\'';
}

QByteArray EncodeA85(const QByteArray& bajty) {
    QByteArray w;
    w.reserve(bajty.size() / 4 * 5 + 8);
    const auto* b = reinterpret_cast<const unsigned char*>(bajty.constData());
    const qsizetype n = bajty.size();
    for (qsizetype i = 0; i < n; i += 4) {
        const int k = static_cast<int>(std::min<qsizetype>(4, n - i));
        std::uint32_t v = 0;
        for (int j = 0; j < 4; ++j) v = (v << 8) | (j < k ? b[i + j] : 0u);
        // The short form stands for four zero bytes, so a shorter last group is written out: a
        // single zero byte gives "!!".
        if (k == 4 && v == 0) { w += 'z'; continue; }
        char piec[5];
        for (int j = 4; j >= 0; --j) { piec[j] = static_cast<char>(v % 85 + 33); v /= 85; }
        // A group of k bytes, padded with zeros, needs k + 1 characters.
        w.append(piec, k + 1);
    }
    return w + "~>";
}

} // namespace klient::pdf
