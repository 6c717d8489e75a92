/*
 * Filters keys and cleans text for the transfer edit boxes without keeping any state between
 * calls. While the operator types, a key filter gets one character and returns it, its replacement
 * or BezZnaku. Once a field is complete, the cleaning functions and CzytajKwote work on its whole
 * text. The amount is therefore checked twice: loosely per key, where an unfinished "12," must
 * pass, and strictly on reading.
 */
#include "transfers/RegulyPol.h"


namespace klient::przelewy {

namespace {

constexpr QChar Backspace = QChar(8);

// Digits, digit-group blanks and one comma followed by at most two digits; a sign or a
// leading comma does not read as an amount.
bool tekstKwotyDozwolony(const QString& t) {
    // poPrzecinku stays -1 until the comma, then counts decimals: "1 234,5" ends with cyfr 5 and
    // poPrzecinku 1, while "12,345" fails at its third decimal.
    int cyfr = 0, poPrzecinku = -1;
    for (const QChar c : t) {
        if (c == QLatin1Char(' ') || c == QChar(0x00A0)) {
            if (poPrzecinku >= 0) return false;
            continue;
        }
        if (c == QLatin1Char(',')) {
            if (poPrzecinku >= 0 || cyfr == 0) return false;
            poPrzecinku = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        if (poPrzecinku >= 0 && ++poPrzecinku > 2) return false;
        ++cyfr;
    }
    return true;
}

} // namespace

QChar FiltrKwoty(QChar znak, const QString& tekst, int pozycja, int zastap) {
    if (znak == Backspace) return znak;
    if (znak == QLatin1Char('.')) znak = QLatin1Char(',');
    if (znak != QLatin1Char(',') && (znak < QLatin1Char('0') || znak > QLatin1Char('9'))) return BezZnaku;
    // The key is tried on a copy, so its place matters: in "12,34" a "5" at caret 5 gives "12,345"
    // and is refused, at caret 0 it gives "512,34" and passes.
    pozycja = qBound(0, pozycja, static_cast<int>(tekst.size()));
    QString wynik = tekst;
    wynik.replace(pozycja, qMax(0, zastap), QString(znak));
    return tekstKwotyDozwolony(wynik) ? znak : BezZnaku;
}

QChar FiltrRachunkuWN(QChar znak) {
    return (znak == QLatin1Char('&') || znak == QLatin1Char('(')) ? znak : BezZnaku;
}

QChar FiltrRachunkuMA(QChar znak) {
    return (znak == QLatin1Char('&') || znak == QLatin1Char('(')) ? BezZnaku : znak;
}

bool ZnakIdentyfikacjiDozwolony(QChar znak) {
    if (znak == Backspace) return true;
    const ushort u = znak.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
    return QStringLiteral("ąĄęĘóÓłŁńŃśŚżŻźŹćĆ, -.:,;").contains(znak);
}

QString RegulaNazwy(const QString& tekst) {
    QString t = tekst;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    return t;
}

QString RegulaTytulu(const QString& tekst) {
    QString t = tekst;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return t;
}

QString OczyscRachunek(const QString& tekst) {
    // Blanks count toward the 34 characters because they are removed last: a 34-character text
    // with 6 blanks comes out as 28.
    QString t = tekst.left(34);
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    t = t.left(34);
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    t = t.left(34);
    t.remove(QLatin1Char(' '));
    return t;
}

OdczytKwoty CzytajKwote(const QString& tekst) {
    OdczytKwoty w;
    w.tekst = tekst;
    w.tekst.remove(QLatin1Char(' '));
    w.tekst.remove(QChar(0x00A0));
    w.tekst.replace(QLatin1Char('.'), QLatin1Char(','));
    const QString t = w.tekst.trimmed();
    if (t.isEmpty()) {
        w.blad = BladKwoty::Pusta;
        return w;
    }
    const auto k = Kwota::zTekstu(t);
    if (!k) {
        w.blad = BladKwoty::NieLiczba;
        return w;
    }
    const qsizetype przecinek = t.indexOf(QLatin1Char(','));
    if (przecinek >= 0 && t.size() - przecinek - 1 > 2) {
        w.blad = BladKwoty::ZaDuzoMiejsc;
        return w;
    }
    // The value is set even when it is not positive, so callers must test blad and not just the
    // presence of kwota.
    w.kwota = k;
    if (*k <= Kwota()) w.blad = BladKwoty::NieDodatnia;
    return w;
}

} // namespace klient::przelewy
