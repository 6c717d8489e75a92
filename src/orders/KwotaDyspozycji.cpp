/*
 * Turns the text of an amount box into a Kwota and back, along two separate reading paths. The
 * strict path refuses a text unless JestLiczba accepts all of it, and KwotaZTekstu depends on
 * that. The lenient path, czytajPoczatek, collects the leading digits and ignores what follows, so
 * its two callers give 0 for a text without a number instead of failing. Those callers differ in
 * precision: one rounds to grosze, the other cuts after four decimals.
 */
#include "orders/KwotaDyspozycji.h"

#include "common/base/Formatowanie.h"

#include <QRegularExpression>

#include <utility>

namespace klient::zlecenia {

namespace {

// The leading number of a text: its sign, whole digits and decimal digits, blanks skipped.
struct Poczatek {
    bool ujemna = false;
    QString calosci;
    QString ulamek;
};

// A comma ends the reading like any other foreign character: "12,5" yields 12, so callers with
// decimal commas must turn them into points first.
Poczatek czytajPoczatek(const QString& tekst) {
    Poczatek p;
    bool znak = false, kropka = false;
    for (QChar c : tekst) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        if (!znak && !kropka && p.calosci.isEmpty() && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            znak = true;
            p.ujemna = c == QLatin1Char('-');
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            // Thirteen whole digits are beyond any amount: reading ends there.
            if (!kropka && p.calosci.size() >= 13) break;
            (kropka ? p.ulamek : p.calosci).append(c);
            continue;
        }
        if (c == QLatin1Char('.') && !kropka) {
            kropka = true;
            continue;
        }
        break;
    }
    return p;
}

} // namespace

bool JestLiczba(const QString& tekst) {
    QString t = tekst;
    t.remove(QLatin1Char(' '));
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    bool cyfra = false, separator = false;
    for (QChar c : std::as_const(t)) {
        if (c.isDigit() && c.unicode() < 128) {
            cyfra = true;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return cyfra;
}

bool ZnakKwotyDozwolony(const QString& tekstPola, QChar znak) {
    // A second "." gets through here as well; JestLiczba refuses the finished text later.
    if (znak == QLatin1Char('\b') || znak == QLatin1Char('.')) return true;
    return JestLiczba(tekstPola + znak);
}

std::optional<Kwota> KwotaZTekstu(const QString& tekst) {
    if (!JestLiczba(tekst)) return std::nullopt;
    return Kwota::zTekstu(tekst);
}

QString TekstKwoty(Kwota k) { return KwotaNaEkranie(k); }

QString TekstLiczby(Kwota k) {
    // 15 goes "15,0000" → "15," → "15"; the comma stops the loop, so the zeros of 100 survive.
    QString t = k.tekst(4, QLatin1Char(','));
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}

Kwota PoczatekLiczbyWGroszach(const QString& tekst) {
    const Poczatek p = czytajPoczatek(tekst);
    qint64 grosze = 0;
    for (QChar c : p.calosci) grosze = grosze * 10 + c.digitValue();
    // The padding makes "5" count as 50 grosze and an empty fraction as 0.
    const QString ulamek = p.ulamek + QStringLiteral("00");
    grosze = grosze * 100 + ulamek.left(2).toLongLong();
    // The digits after the grosze decide the rounding: above half up, half to the even grosz.
    const QString reszta = p.ulamek.mid(2);
    if (!reszta.isEmpty()) {
        // "2.345" stays at 234 because 234 is even, "2.355" goes from 235 to 236, and "2.3451" is
        // above half and gives 235.
        const QChar pierwsza = reszta.at(0);
        const bool dalejNieZero = reszta.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (pierwsza > QLatin1Char('5') || (pierwsza == QLatin1Char('5') && (dalejNieZero || grosze % 2 == 1)))
            ++grosze;
    }
    // The sign is applied last, so rounding works on the magnitude and the parity test sees no
    // negative number.
    return Kwota::zGroszy(p.ujemna ? -grosze : grosze);
}

Kwota PoczatekLiczby(const QString& tekst) {
    const Poczatek p = czytajPoczatek(tekst);
    qint64 j = 0;
    for (QChar c : p.calosci) j = j * 10 + c.digitValue();
    const QString ulamek = (p.ulamek + QStringLiteral("0000")).left(4);
    j = j * Kwota::Skala + ulamek.toLongLong();
    return Kwota::zJednostek(p.ujemna ? -j : j);
}

} // namespace klient::zlecenia
