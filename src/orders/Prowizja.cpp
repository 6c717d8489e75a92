/*
 * Computes a transfer's commission and keeps the user's last choices in QSettings. Percentages use
 * the same Kwota type as amounts, so 1.5% is held as 15000 units of 1/10000. CzytajWyborProwizji
 * and ZapiszWyborProwizji must agree on the keys and on how the mode is spelled.
 */
#include "orders/Prowizja.h"

#include "orders/KwotaDyspozycji.h"

#include <QSettings>

namespace klient::zlecenia {

namespace {

const QString KluczTrybu = QStringLiteral("Settings/Prowizja procentowa");
const QString KluczProcentu = QStringLiteral("Settings/Prowizja procent");
const QString KluczKwoty = QStringLiteral("Settings/Prowizja kwota");

// QSettings cannot be copied; returning the temporary directly works because it is constructed in
// the caller's variable.
QSettings ustawienia() { return QSettings(QStringLiteral("klient"), QStringLiteral("klient")); }

// A stored yes/no: a number is true unless 0, a text true when it says so.
bool naFlage(const QString& t) {
    if (JestLiczba(t)) return !PoczatekLiczby(t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'))).jestZero();
    // Accepts the "True" that ZapiszWyborProwizji stores; its "False" falls out as false here.
    return t.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

Kwota ObliczProwizje(Kwota kwota, Kwota procent) {
    // Units of 1/10000 × units of 1/10000 % → grosze: divide by 10000 × 100 × 100.
    const __int128 n = static_cast<__int128>(kwota.jednostki()) * procent.jednostki();
    const __int128 d = static_cast<__int128>(100000000);
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    // Taken from n because q can be 0 for a small negative product, and division truncates toward
    // zero.
    const int znak = n < 0 ? -1 : 1;
    if (2 * r > d || (2 * r == d && q % 2 != 0)) q += znak;
    return Kwota::zGroszy(static_cast<std::int64_t>(q));
}

std::optional<Kwota> ProcentZTekstu(const QString& tekst) { return KwotaZTekstu(tekst); }

QString SprawdzProcent(const QString& tekst) {
    const auto p = ProcentZTekstu(tekst);
    if (!p) return QStringLiteral("To nie jest wartość liczbowa");
    if (*p < Kwota() || *p > Kwota::zZlotych(100)) return QStringLiteral("Wartość musi być w zakresie od 0 do 100");
    return {};
}

Kwota ProwizjaZTekstu(const QString& tekst) {
    QString t = tekst;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return PoczatekLiczbyWGroszach(t);
}

WyborProwizji CzytajWyborProwizji() {
    const QSettings s = ustawienia();
    WyborProwizji w;
    w.procentowa = naFlage(s.value(KluczTrybu, QStringLiteral("0")).toString());
    w.procent = s.value(KluczProcentu, QStringLiteral("0")).toString();
    w.kwota = s.value(KluczKwoty, QStringLiteral("0")).toString();
    return w;
}

void ZapiszWyborProwizji(const WyborProwizji& w) {
    QSettings s = ustawienia();
    s.setValue(KluczTrybu, w.procentowa ? QStringLiteral("True") : QStringLiteral("False"));
    // Only the text of the active mode is written, so the other mode keeps the value remembered
    // earlier.
    if (w.procentowa)
        s.setValue(KluczProcentu, w.procent);
    else
        s.setValue(KluczKwoty, w.kwota);
}

} // namespace klient::zlecenia
