/*
 * Turns amounts, integers, fractions and dates into text after a pattern, and reads stored dates
 * and numbers back. The number overloads reduce their value to a sign and two strings of decimal
 * digits, with as many fraction digits as miejscPoPrzecinku counts in the pattern; zloz then joins
 * the parts that czescCalkowita and czescUlamkowa fit to it. Amounts and integers thus never pass
 * through a double here. DataCzasZISO reads its date part through DataZISO. No state is kept
 * between calls.
 */
#include "common/base/Formatowanie.h"

#include <cmath>
#include <cstdlib>

namespace klient {
namespace {

bool miejsceCyfry(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

// A zero comes out as "", which is how zloz recognises it.
QString bezZerWiodacych(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char('0')) ++i;
    return s.mid(i);
}

// The integer digits (no leading zeros, "" for zero) put into the integer part of a pattern.
QString czescCalkowita(const QString& wzorzec, QString cyfry, QChar grupa) {
    const bool grupowanie = wzorzec.contains(QLatin1Char(','));
    QString tokeny = wzorzec;
    // The commas just switch grouping on; where they stand does not matter, since the threes are
    // counted from the right end of the number.
    tokeny.remove(QLatin1Char(','));

    qsizetype pierwsze = -1, ostatnie = -1, miejsc = 0, odZera = 0;
    for (qsizetype i = 0; i < tokeny.size(); ++i) {
        if (!miejsceCyfry(tokeny[i])) continue;
        if (pierwsze < 0) pierwsze = i;
        ostatnie = i;
        ++miejsc;
        if (tokeny[i] == QLatin1Char('0') && odZera == 0) odZera = miejsc;   // 1-based index of the first "0"
    }
    // A part without digit positions, such as the empty one of ".00", is followed by the digits as
    // they are; a zero adds none, so 0.5 gives ",50".
    if (pierwsze < 0) return tokeny + cyfry;
    // Every position from the first "0" on must show a digit: "#0##" has 4 positions with its
    // first "0" at the 2nd, so 4 - 2 + 1 = 3 digits are required and 7 becomes "007".
    const qsizetype wymagane = odZera ? miejsc - odZera + 1 : 0;
    if (cyfry.size() < wymagane) cyfry = QString(wymagane - cyfry.size(), QLatin1Char('0')) + cyfry;

    if (grupowanie) {
        QString g;
        for (qsizetype i = 0; i < cyfry.size(); ++i) {
            // A separator goes in where a multiple of three digits remains: in 1234567 before i =
            // 1 (6 left) and i = 4 (3 left). Without i > 0, a number like 123 would begin with
            // one.
            if (i > 0 && (cyfry.size() - i) % 3 == 0) g += grupa;
            g += cyfry[i];
        }
        // Characters between the first and the last position are dropped in this branch; text
        // around them stays.
        return tokeny.left(pierwsze) + g + tokeny.mid(ostatnie + 1);
    }

    // Fill from the right; the leftmost position takes every digit that is left.
    QString wynik;
    qsizetype reszta = cyfry.size();
    // 1234 in "### ##0" places 4, 3, 2, copies the blank and places 1, giving "1 234". With
    // 1234567 two digits are left at the leftmost position, which takes both: "1234 567", so no
    // digit is lost.
    for (qsizetype i = tokeny.size() - 1; i >= 0; --i) {
        const QChar t = tokeny[i];
        if (!miejsceCyfry(t)) { wynik.prepend(t); continue; }
        if (i == pierwsze) { wynik.prepend(cyfry.left(reszta)); reszta = 0; }
        else if (reszta > 0) { wynik.prepend(cyfry[reszta - 1]); --reszta; }
    }
    return wynik;
}

// `cyfry` must hold a digit for each position, because it is indexed without a check. Zeros are
// cut from the right while they stand under "#"; a "0" position or another digit ends the cut. So
// "00##" turns "5000" into "50" and "0050" into "005".
QString czescUlamkowa(const QString& wzorzec, const QString& cyfry) {
    QString miejsca;
    for (const QChar c : wzorzec) if (miejsceCyfry(c)) miejsca += c;
    qsizetype zostaw = miejsca.size();
    while (zostaw > 0 && miejsca[zostaw - 1] == QLatin1Char('#') && cyfry[zostaw - 1] == QLatin1Char('0')) --zostaw;
    QString wynik;
    qsizetype k = 0;
    for (const QChar c : wzorzec) {
        if (!miejsceCyfry(c)) { wynik += c; continue; }
        if (k < zostaw) wynik += cyfry[k];
        ++k;
    }
    return wynik;
}

// Counts "#" and "0" alike; the overloads must produce this many fraction digits for czescUlamkowa
// to index.
int miejscPoPrzecinku(const QString& wzorzec) {
    const qsizetype kropka = wzorzec.indexOf(QLatin1Char('.'));
    if (kropka < 0) return 0;
    int n = 0;
    for (qsizetype i = kropka + 1; i < wzorzec.size(); ++i) if (miejsceCyfry(wzorzec[i])) ++n;
    return n;
}

// `calkowite`: digits of the whole part; `ulamek`: exactly as many digits as the pattern's decimals.
QString zloz(bool ujemna, const QString& calkowite, const QString& ulamek, const QString& wzorzec, QChar przecinek, QChar grupa) {
    const qsizetype kropka = wzorzec.indexOf(QLatin1Char('.'));
    const QString cyfry = bezZerWiodacych(calkowite);
    // Tested on the digits after rounding, so that no "-0,00" appears: -0.001 in "0.00" arrives as
    // "0" and "00" and loses its minus.
    const bool zero = cyfry.isEmpty() && bezZerWiodacych(ulamek).isEmpty();
    QString s = czescCalkowita(kropka < 0 ? wzorzec : wzorzec.left(kropka), cyfry, grupa);
    // The decimal sign depends on the pattern alone and stays when all decimals are dropped: 5 in
    // "0.##" gives "5,".
    if (kropka >= 0) s += przecinek + czescUlamkowa(wzorzec.mid(kropka + 1), ulamek);
    return (ujemna && !zero) ? QLatin1Char('-') + s : s;
}

QString dwie(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

namespace {

// For -12.5 on the screen pattern, FormatujWzorcem returns "-", four blanks and "12,50"; the sign
// is set aside, the rest trimmed, and the result is "-12,50".
QString kwotaBezOdstepow(Kwota wartosc, const QString& wzorzec) {
    // The pattern's leading blanks stand between a minus and the digits: the sign goes to them.
    const QString t = FormatujWzorcem(wartosc, wzorzec);
    return t.startsWith(QLatin1Char('-')) ? QLatin1Char('-') + t.mid(1).trimmed() : t.trimmed();
}

} // namespace

QString KwotaNaEkranie(Kwota wartosc) { return kwotaBezOdstepow(wartosc, QStringLiteral("### ### ### ### ##0.00")); }

QString KwotaWKomunikacie(Kwota wartosc) { return kwotaBezOdstepow(wartosc, QStringLiteral("### ### ### ### ##0.00##")); }

QString FormatujWzorcem(Kwota wartosc, const QString& wzorzec, QChar przecinek, QChar grupa) {
    const int f = miejscPoPrzecinku(wzorzec);
    // Rounding stops at four decimals; any further positions of the pattern are filled with zeros
    // below.
    const Kwota k = wartosc.zaokraglona(f < 4 ? f : 4);
    const std::int64_t j = k.jednostki();
    // Negation is done unsigned because the magnitude of the most negative 64-bit value does not
    // fit a signed one.
    const std::uint64_t a = j < 0 ? 0 - static_cast<std::uint64_t>(j) : static_cast<std::uint64_t>(j);
    // The padding keeps the fraction's leading zeros: a remainder of 100 becomes "0100" and is cut
    // to "01" for two decimals, where a bare "100" would give "10".
    const QString ul4 = QString::number(a % Kwota::Skala).rightJustified(4, QLatin1Char('0'));
    const QString ulamek = f <= 4 ? ul4.left(f) : ul4 + QString(f - 4, QLatin1Char('0'));
    return zloz(j < 0, QString::number(a / Kwota::Skala), ulamek, wzorzec, przecinek, grupa);
}

QString FormatujWzorcem(qint64 wartosc, const QString& wzorzec, QChar przecinek, QChar grupa) {
    const std::uint64_t a = wartosc < 0 ? 0 - static_cast<std::uint64_t>(wartosc) : static_cast<std::uint64_t>(wartosc);
    return zloz(wartosc < 0, QString::number(a), QString(miejscPoPrzecinku(wzorzec), QLatin1Char('0')), wzorzec, przecinek, grupa);
}

QString FormatujWzorcem(double wartosc, const QString& wzorzec, QChar przecinek, QChar grupa) {
    const int f = miejscPoPrzecinku(wzorzec);
    const QString t = QString::number(std::fabs(wartosc), 'f', f);   // C locale, never the machine's
    const qsizetype kropka = t.indexOf(QLatin1Char('.'));
    // With no decimals in the pattern the text has no point, and the whole of it is the integer
    // part.
    return zloz(wartosc < 0, kropka < 0 ? t : t.left(kropka), kropka < 0 ? QString() : t.mid(kropka + 1),
                wzorzec, przecinek, grupa);
}

QString FormatujDate(const QDateTime& kiedy, const QString& wzorzec) {
    const QDate d = kiedy.date();
    const QTime t = kiedy.time();
    QString wynik;
    bool poGodzinie = false;   // the last field was hours: "m" now means minutes
    // Each pass takes one run of the same letter, whatever its case. In "yyyymmddhhmmss" the first
    // "mm" finds poGodzinie false and is the month; the second follows "hh" and is minutes. A
    // single "y" gives the day of the year, three or more the full year.
    for (qsizetype i = 0; i < wzorzec.size();) {
        const QChar c = wzorzec[i].toLower();
        qsizetype n = 1;
        while (i + n < wzorzec.size() && wzorzec[i + n].toLower() == c) ++n;
        if (c == QLatin1Char('d')) {
            wynik += n == 1 ? QString::number(d.day()) : dwie(d.day());
            poGodzinie = false;
        } else if (c == QLatin1Char('m') && !poGodzinie) {
            wynik += n == 1 ? QString::number(d.month()) : dwie(d.month());
        } else if (c == QLatin1Char('m') || c == QLatin1Char('n')) {
            wynik += n == 1 ? QString::number(t.minute()) : dwie(t.minute());
            poGodzinie = false;
        } else if (c == QLatin1Char('y')) {
            if (n >= 3) wynik += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            else if (n == 2) wynik += dwie(d.year() % 100);
            else wynik += QString::number(d.dayOfYear());
            poGodzinie = false;
        } else if (c == QLatin1Char('h')) {
            wynik += n == 1 ? QString::number(t.hour()) : dwie(t.hour());
            poGodzinie = true;
        } else if (c == QLatin1Char('s')) {
            wynik += n == 1 ? QString::number(t.second()) : dwie(t.second());
            poGodzinie = false;
        } else {
            wynik += wzorzec.mid(i, n);   // separators keep "m" after hours as minutes
        }
        i += n;
    }
    return wynik;
}

QString FormatujDate(const QDate& dzien, const QString& wzorzec) {
    return FormatujDate(QDateTime(dzien, QTime(0, 0)), wzorzec);
}

QString DataISO(const QDate& d) { return d.isValid() ? d.toString(QLatin1String(WzorDatyISO)) : QString(); }
QString DataCzasISO(const QDateTime& t) { return t.isValid() ? t.toString(QLatin1String(WzorDatyCzasuISO)) : QString(); }

QString DataBazy(const QDateTime& t) {
    if (!t.isValid()) return {};
    return t.time() == QTime(0, 0) ? DataISO(t.date()) : DataCzasISO(t);
}

namespace {
// Digits of `t` from `od`, `ile` of them; -1 when one is not a digit.
int cyfryISO(QStringView t, int od, int ile) {
    // The caller must have checked the length, as `t` is indexed directly. A sign or a blank
    // counts as unreadable.
    int w = 0;
    for (int j = od; j < od + ile; ++j) {
        const char16_t c = t[j].unicode();
        if (c < u'0' || c > u'9') return -1;
        w = w * 10 + (c - u'0');
    }
    return w;
}
} // namespace

QDate DataZISO(QStringView t) {
    // The length is tested first because the separator tests and cyfryISO index the text.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
    const int r = cyfryISO(t, 0, 4), m = cyfryISO(t, 5, 2), d = cyfryISO(t, 8, 2);
    if (r < 0 || m < 0 || d < 0) return {};
    // QDate refuses impossible days itself: "2024-02-30" comes back invalid.
    return QDate(r, m, d);
}

QDateTime DataCzasZISO(QStringView t) {
    const QDate d = DataZISO(t);
    if (!d.isValid()) return {};
    // Ten characters exactly mean a date alone; lengths from 11 to 18 are refused by the next
    // test.
    if (t.size() == 10) return QDateTime(d, QTime(0, 0));
    if (t.size() < 19 || t[10] != u' ' || t[13] != u':' || t[16] != u':') return {};
    const int h = cyfryISO(t, 11, 2), m = cyfryISO(t, 14, 2), s = cyfryISO(t, 17, 2);
    const QTime czas(h, m, s);
    if (h < 0 || m < 0 || s < 0 || !czas.isValid()) return {};
    return QDateTime(d, czas);
}

// Collects the accepted characters in `liczba` and converts them at the end: "-1.5D+2x" collects
// "-1.5e+2", stops at "x" and gives -150.
double Val(const QString& tekst) {
    QString liczba;
    bool kropka = false, cyfra = false, wykladnik = false;
    for (const QChar c : tekst) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
        const QChar z = c.toUpper();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) { liczba += c; cyfra = true; continue; }
        // A sign is accepted at the start or directly after the exponent letter; elsewhere it ends
        // the number, so "12-3" gives 12.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+'))
            && (liczba.isEmpty() || (wykladnik && liczba.back() == QLatin1Char('e')))) { liczba += c; continue; }
        if (c == QLatin1Char('.') && !kropka && !wykladnik) { liczba += c; kropka = true; continue; }
        if ((z == QLatin1Char('E') || z == QLatin1Char('D')) && cyfra && !wykladnik) { liczba += QLatin1Char('e'); wykladnik = true; continue; }
        break;
    }
    // Without this test a lone "-" or "." would go on to the conversion. The loop below then
    // removes an unfinished exponent, so "12e-" is read as 12.
    if (!cyfra) return 0.0;
    while (!liczba.isEmpty() && !liczba.back().isDigit() && liczba.back() != QLatin1Char('.')) liczba.chop(1);
    bool ok = false;
    const double v = liczba.toDouble(&ok);   // QString::toDouble reads the C locale
    return ok ? v : 0.0;
}

} // namespace klient
