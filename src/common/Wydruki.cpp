/*
 * Lays out text for fixed-pitch printouts and prints the common page header. Values of mixed kinds
 * are first turned into a Kwota by jakoKwota and then share the formatting of the Kwota overload;
 * what cannot be converted keeps its own text. Widths are counted in characters, and a negative
 * number of blanks is raised as Blad 5 by spacje. DrukujNaglowek catches that error itself, while
 * Dopelnij lets it reach the caller.
 */
#include "common/Wydruki.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace klient {

namespace {

const QChar Spacja = QLatin1Char(' ');

// The run time's "invalid procedure call or argument".
[[noreturn]] void zlyArgument(const QString& gdzie) {
    throw Blad(5, QStringLiteral("Nieprawidłowe wywołanie procedury lub argument"), gdzie);
}

QString spacje(qsizetype ile, const QString& gdzie) {
    if (ile < 0) zlyArgument(gdzie);
    return QString(ile, Spacja);
}

QString doPrawej(const QString& tekst, qint16 szerokosc) {
    return tekst.size() >= szerokosc ? tekst : tekst.rightJustified(szerokosc, Spacja);
}

// A number written with more decimals than an amount holds ("1,23456"): rounded to the
// two decimals of the amount pattern, half away from zero, straight from its digits.
std::optional<Kwota> zTekstuZaokraglona(const QString& tekst) {
    // Needs a digit on both sides of the separator and allows blanks between the whole digits: "1
    // 234,567" matches, ",567" does not.
    static const QRegularExpression liczba(QStringLiteral("^\\s*([+-]?)(\\d[\\d ]*)[.,](\\d+)\\s*$"));
    const QRegularExpressionMatch m = liczba.match(tekst);
    if (!m.hasMatch()) return std::nullopt;
    QString cale = m.captured(2);
    cale.remove(QLatin1Char(' '));
    const QString ulamek = m.captured(3);
    // The amount is built without its sign, which returns only after the rounding. So "-1,235"
    // becomes 1,23, then 1,24, and ends as -1,24, away from zero.
    const std::optional<Kwota> k = Kwota::zTekstu(cale + QLatin1Char(',') + ulamek.left(2));
    if (!k) return std::nullopt;
    Kwota wynik = *k;
    // The third decimal alone decides: "1,2349" stays 1,23.
    if (ulamek.size() > 2 && ulamek[2] >= QLatin1Char('5')) wynik = wynik + Kwota::zGroszy(1);
    return m.captured(1) == QLatin1String("-") ? -wynik : wynik;
}

std::optional<Kwota> jakoKwota(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return Kwota::zZlotych(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinities, not-a-number and magnitudes above 9e14 give no amount, so FormatujKwote
        // prints the value's own text.
        if (!std::isfinite(d) || std::fabs(d) > 9e14) return std::nullopt;
        return Kwota::zJednostek(std::llround(d * Kwota::Skala));
    }
    case QMetaType::QString: {
        const QString t = v.toString();
        // The exact reading goes first; rounding is tried only for a text it rejects.
        if (std::optional<Kwota> k = Kwota::zTekstu(t)) return k;
        return zTekstuZaokraglona(t);
    }
    default: return std::nullopt;
    }
}

} // namespace

QString FormatujKwote(Kwota wartosc, qint16 szerokosc) {
    const Kwota modul = wartosc < Kwota() ? -wartosc : wartosc;
    // Trimming comes before the sign is added, so no padding can stand between "-" and the first
    // digit.
    QString t = PrzytnijSpacje(FormatujWzorcem(modul, QStringLiteral("### ### ### ### ##0.00")));
    if (wartosc < Kwota()) t.prepend(QLatin1Char('-'));
    return doPrawej(t, szerokosc);
}

QString FormatujKwote(const QVariant& wartosc, qint16 szerokosc) {
    const QString tekst = TekstWartosci(wartosc);
    if (tekst.isEmpty()) return doPrawej(QString(Spacja), szerokosc);
    if (const std::optional<Kwota> k = jakoKwota(wartosc)) return FormatujKwote(*k, szerokosc);
    return doPrawej(tekst, szerokosc);
}

QString Dopelnij(QVariant& wartosc, qint16 szerokosc) {
    if (JestPuste(wartosc)) wartosc = QString(Spacja);
    const QString tekst = TekstWartosci(wartosc);
    // Width 10 and a text of 8 add two blanks; a text of 11 gives -1, which spacje refuses. An
    // empty value already takes one character, so it needs a width of at least 1.
    return tekst + spacje(szerokosc - tekst.size(), QStringLiteral("Dopelnij"));
}

bool DrukujNaglowek(qint16 margines, qint16 szerokosc, const QString& tytul, qint16 rozmiarCzcionki, bool nazwyRachunku) {
    try {
        Drukarka& d = drukarka();
        const Globalne& g = G();
        d.drukuj(QString());
        d.ustawCzcionke(g.DomyslnyFont);
        d.ustawRozmiar(rozmiarCzcionki);
        const QString czas = DataCzasISO(Teraz());

        QString nazwy[4];
        db::Recordset& rachunki = db::Env().rsdatRachunki();
        if (nazwyRachunku && rachunki.otwarty()) {
            for (int i = 0; i < 4; ++i) {
                // A name line that holds no value prints empty.
                const QString pole = QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1);
                nazwy[i] = rachunki.jestNull(pole) ? QString() : rachunki.tekst(pole);
            }
        } else {
            // The margin is used, and a negative one refused, only on this branch; sender names
            // start at the first column.
            const QString m = spacje(margines, QStringLiteral("DrukujNaglowek"));
            nazwy[0] = m + g.NazwaKlienta1;
            nazwy[1] = m + g.NazwaKlienta2;
            nazwy[2] = m + g.NazwaKlienta3;
            nazwy[3] = m + g.NazwaKlienta4;
        }
        // With width 80, a name of 30 characters and a time text of 19, 31 blanks go between them.
        // If name and time together exceed the width, the count is negative and the header fails
        // with Blad 5.
        d.drukuj(nazwy[0] + spacje(szerokosc - nazwy[0].size() - czas.size(), QStringLiteral("DrukujNaglowek")) + czas);
        for (int i = 1; i < 4; ++i) d.drukuj(nazwy[i]);
        d.drukuj(QString());

        if (tytul.size() <= szerokosc) {
            // Half the free room, a half going to the even number.
            const int wolne = szerokosc - tytul.size();
            // A title of 73 in width 80 leaves 7 free: half is 3, odd, so 4 blanks go before it. A
            // title of 75 leaves 5: half is 2, already even, so it stays 2.
            int przed = wolne / 2;
            if (wolne % 2 != 0 && przed % 2 != 0) ++przed;
            d.drukuj(QString(przed, Spacja) + tytul);
            d.drukuj(QString());
        } else {
            d.drukuj(tytul.left(szerokosc));
            d.drukuj(tytul.mid(szerokosc, szerokosc));
        }
        d.drukuj(QString());
        return true;
    } catch (...) {
        // What was printed of the header must not go out with the next printout.
        try {
            drukarka().przerwij();
        } catch (...) {
        }
        // A failure of przerwij was swallowed above, so the current exception here is again the
        // one that stopped the header.
        ObslugaBledu(QStringLiteral(" Wydruki.DrukujNaglowek "), std::current_exception());
        return false;
    }
}

} // namespace klient
