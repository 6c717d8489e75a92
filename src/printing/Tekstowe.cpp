/*
 * Turns values into text of a fixed width and runs the page loop of the list printouts. The cell
 * functions throw rather than cut a text, so columns cannot shift or lose characters unnoticed.
 * DrukujStronami drives the set and calls back for the page head and each row, with StopkaStrony
 * between pages; the lines that end the document, such as Podpisy, are left to the caller.
 */
#include "printing/Tekstowe.h"

#include "common/base/Bledy.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Kursor.h"

#include <cmath>

namespace klient::wydruki {

namespace {

[[noreturn]] void zaDlugi(const QString& tekst, int szerokosc) {
    throw Blad(5, QStringLiteral("Tekst \"%1\" nie mieści się w %2 znakach").arg(tekst).arg(szerokosc),
               QStringLiteral("Wydruki"));
}

} // namespace

QString Dopelnione(const QString& tekst, int szerokosc) {
    if (tekst.size() > szerokosc) zaDlugi(tekst, szerokosc);
    return tekst.leftJustified(szerokosc, QLatin1Char(' '));
}

QString Komorka(const QVariant& wartosc, int szerokosc) {
    // The blank put in for an empty value counts as text, so `szerokosc` must be at least 1.
    return Dopelnione(JestPuste(wartosc) ? QStringLiteral(" ") : TekstWartosci(wartosc), szerokosc);
}

QString DoPrawej(const QString& tekst, int szerokosc) {
    if (tekst.size() > szerokosc) zaDlugi(tekst, szerokosc);
    return tekst.rightJustified(szerokosc, QLatin1Char(' '));
}

QString Cyfry(const QVariant& wartosc, bool zero) {
    if (JestPuste(wartosc)) return QString();
    // llround takes halves away from zero: 2.5 gives "3". The zero test comes after rounding, so
    // 0.4 without `zero` prints nothing.
    const qint64 n = wartosc.typeId() == QMetaType::QString ? std::llround(Val(wartosc.toString()))
                                                            : std::llround(wartosc.toDouble());
    if (n == 0 && !zero) return QString();
    return QString::number(n);
}

QString Kwotowo(const QVariant& wartosc, const QString& wzorzec) {
    // A Kwota is formatted exactly as it is; the other types are converted to one first. Text that
    // zTekstu cannot read becomes a default Kwota and not an error.
    if (wartosc.metaType() == QMetaType::fromType<Kwota>()) return FormatujWzorcem(wartosc.value<Kwota>(), wzorzec);
    if (JestPuste(wartosc)) return QString();
    Kwota k;
    if (wartosc.typeId() == QMetaType::QString) k = Kwota::zTekstu(wartosc.toString()).value_or(Kwota());
    else k = Kwota::zJednostek(std::llround(wartosc.toDouble() * Kwota::Skala));
    return FormatujWzorcem(k, wzorzec);
}

QVariant WartoscKwoty(const db::Recordset& rs, const QString& kolumna) {
    if (rs.jestNull(kolumna)) return {};
    const int i = rs.indeksPola(kolumna);
    // Wrapping the amount as a Kwota sends it through the first branch of Kwotowo, past the
    // conversion from double.
    if (i >= 0 && rs.opisPola(i).typ == db::TypPola::Kwota) return QVariant::fromValue(rs.kwota(kolumna));
    return rs.value(kolumna);
}

QString Datowo(const QDate& d, const QString& wzorzec) { return d.isValid() ? FormatujDate(d, wzorzec) : QString(); }

void StopkaStrony(const QString& ramka, int strona) {
    Drukarka& d = drukarka();
    d.drukuj(ramka);
    for (int i = 0; i < 3; ++i) d.drukuj(QString());
    d.drukuj(QStringLiteral("Strona: ") + QString::number(strona));
    d.nowaStrona();
}

void Podpisy(int wciecie) {
    Drukarka& d = drukarka();
    d.drukuj(QString(wciecie, QLatin1Char(' ')) + QString(21, QLatin1Char('.')));
    // Six blanks centre the ten-letter word under the 21 dots.
    d.drukuj(QString(wciecie, QLatin1Char(' ')) + QStringLiteral("      Sporządził"));
}

void DrukujStronami(db::Recordset& rs, int naStronie, const QString& ramka, const std::function<void()>& glowa,
                    const std::function<void()>& wiersz) {
    int strona = 1, n = 0;
    glowa();
    while (!rs.Eof()) {
        PrzetworzZdarzenia();
        // `n` counts the rows already on the page and is tested before the next is printed: with
        // `naStronie` 60, row 62 finds n = 61 and opens page 2. An empty set prints just the head.
        if (n > naStronie) {
            StopkaStrony(ramka, strona++);
            glowa();
            n = 0;
        }
        ++n;
        wiersz();
        // The loop moves the cursor itself, so `wiersz` must leave it on the same row.
        rs.MoveNext();
    }
}

} // namespace klient::wydruki
