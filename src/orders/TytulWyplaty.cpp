/*
 * Packs the details of a cash payout into four title lines and unpacks them again. Both directions
 * depend on the same tags in the same order and on joining the lines without separators, because a
 * field may run across a line end. Reading consumes the joined text from the front, and whatever
 * is left unread becomes the free text.
 */
#include "orders/TytulWyplaty.h"

#include "common/base/Funkcje.h"

namespace klient::zlecenia {

namespace {

constexpr int Linia = 35;

// Drops `znacznik` from the front of `r`; false when `r` does not begin with it.
bool zdejmij(QString& r, QLatin1StringView znacznik) {
    if (!r.startsWith(znacznik)) return false;
    r.remove(0, znacznik.size());
    return true;
}

// The part of `r` before its first "/" (r then begins at the "/"); false when there is none.
bool doUkosnika(QString& r, QString& czesc) {
    const qsizetype i = r.indexOf(QLatin1Char('/'));
    if (i < 0) return false;
    czesc = r.left(i);
    r.remove(0, i);
    return true;
}

} // namespace

LinieTytulu ZbudujTytulWyplaty(const TytulWyplaty& t) {
    const QString numer = t.numer.trimmed();
    const bool dowodZNumerem = t.rodzaj == DowodOsobisty && !numer.isEmpty();
    // With a 9-character number and an 11-digit PESEL the free text starts at offset 49, leaving
    // 91 of the 140 characters. The date starts at offset 34, so it already crosses into the
    // second line.
    const QString caly = QStringLiteral("/TI/") + (dowodZNumerem ? QLatin1Char('1') : QLatin1Char('2')) + numer +
                         QStringLiteral("/PSL/") + t.pesel + QStringLiteral("/DW/") +
                         t.waznosc.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("/TXT/") +
                         t.tekst1.trimmed() + QLatin1Char(' ') + t.tekst2.trimmed();
    LinieTytulu l;
    // Text past 140 characters is lost; for a short title mid() returns empty strings for the
    // remaining lines.
    for (int i = 0; i < 4; ++i) l[i] = caly.mid(i * Linia, Linia);
    return l;
}

TytulWyplaty CzytajTytulWyplaty(const LinieTytulu& linie, const QDate& domyslnaWaznosc) {
    TytulWyplaty t;
    t.waznosc = domyslnaWaznosc;
    QString r = WielkieLitery(linie[0] + linie[1] + linie[2] + linie[3]);
    // The lambda lets any missing tag end the parsing early while the code after it still runs. A
    // title without "/TI/" therefore lands whole in the text fields.
    [&] {
        if (!zdejmij(r, QLatin1StringView("/TI/"))) return;
        t.rodzaj = r.startsWith(QLatin1Char('1')) ? DowodOsobisty : Paszport;
        r.remove(0, 1);
        if (!doUkosnika(r, t.numer)) return;
        if (!zdejmij(r, QLatin1StringView("/PSL/"))) return;
        if (!doUkosnika(r, t.pesel)) return;
        if (!zdejmij(r, QLatin1StringView("/DW/"))) return;
        QString data;
        if (!doUkosnika(r, data)) return;
        const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("yyyy-MM-dd"));
        // An empty or malformed date leaves the caller's default in place without stopping the
        // parsing.
        if (d.isValid()) t.waznosc = d;
        zdejmij(r, QLatin1StringView("/TXT/"));
    }();
    if (r.size() <= Linia) {
        t.tekst1 = r;
    } else {
        t.tekst1 = r.left(Linia);
        t.tekst2 = r.mid(Linia);
    }
    return t;
}

} // namespace klient::zlecenia
