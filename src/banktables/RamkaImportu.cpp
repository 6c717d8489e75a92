/*
 * Shared groundwork for the bank table importers: it splits a file into lines, runs prepared
 * statements and turns text fields into amounts, whole numbers and dates. Numbers pass through one
 * parser working on integers, which has a lenient mode for fields and a strict mode for text that
 * must be a number alone. Values too large for their type raise BladFormatu on the lenient path,
 * which leaves the importer's loop unless it is caught there.
 */
#include "banktables/RamkaImportu.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "common/base/OdczytPliku.h"
#include "common/base/TekstBanku.h"
#include "db/Polaczenie.h"

#include <sqlite3.h>

#include <limits>

namespace klient::tabele {

std::optional<QList<QByteArray>> LiniePliku(const QString& sciezka) {
    const std::optional<QByteArray> tresc = CzytajPlikJesliJest(sciezka, 0, QString());
    if (!tresc) return std::nullopt;
    return LinieTekstu(*tresc);
}

// On a missing file `linie` and `wynik` stay untouched, so an importer can return its fresh result
// as it is.
bool WczytajPlik(const QString& sciezka, QList<QByteArray>& linie, WynikImportu& wynik) {
    auto l = LiniePliku(sciezka);
    if (!l) return false;
    linie = std::move(*l);
    wynik.plik = true;
    wynik.linii = static_cast<int>(linie.size());
    return true;
}

// Expects a statement that finishes in one step. The reset is needed before the next bind, since
// SQLite refuses new values on a statement that has been stepped and not reset.
int Wykonaj(db::Zapytanie& z) {
    z.krok();
    const int zmienione = sqlite3_changes(sqlite3_db_handle(z.uchwyt()));
    z.reset();
    return zmienione;
}

int UsunWiersze(db::Polaczenie& p, const QString& tabela, const QString& kolumna, const std::vector<qint64>& klucze) {
    // Identifiers cannot be bound as parameters, so both names go into the SQL text as they stand
    // and must come from code, not from data.
    db::Zapytanie z = p.przygotuj(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabela, kolumna));
    int ile = 0;
    for (qint64 k : klucze) {
        z.bind(1, k);
        ile += Wykonaj(z);
    }
    return ile;
}

namespace {

// Digits of a number read from `t` from its start: sign, whole digits, decimals.
// `scisle`: the text must hold the number alone (blanks at the ends allowed).
std::optional<Kwota> czytajLiczbe(const QString& t, bool scisle) {
    bool ujemna = false, znak = false, kropka = false, cyfry = false;
    qint64 cale = 0;
    qint64 ulamek = 0;
    int miejsc = 0;
    bool zaokraglij = false;
    bool przepelnienie = false;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto pominSpacje = [&] {
        while (i < n && t[i] == QLatin1Char(' ')) ++i;
    };
    pominSpacje();
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        ujemna = t[i] == QLatin1Char('-');
        znak = true;
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = t[i];
        // Lenient reading takes "1 234.50" as 1234.5 and "12,50" as 12, stopping at the comma.
        // Strict reading stops at the inner blank as well, and the check after the loop then
        // refuses the text.
        if (c == QLatin1Char(' ') && !scisle) continue;
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - '0';
            cyfry = true;
            if (!kropka) {
                // Tested before multiplying: it keeps cale * 10 + d within max / Skala, so scaling
                // at the end cannot overflow.
                if (cale > (std::numeric_limits<qint64>::max() / Kwota::Skala - 9) / 10) przepelnienie = true;
                else cale = cale * 10 + d;
            } else if (miejsc < 4) {
                ulamek = ulamek * 10 + d;
                ++miejsc;
            } else if (miejsc == 4) {
                // Only the fifth decimal decides the rounding; later ones are ignored. "1.23456"
                // leaves ulamek at 2345 and adds 1 at the end, while "0.99995" carries into the
                // whole part.
                zaokraglij = d >= 5;
                ++miejsc;
            }
        } else if (c == QLatin1Char('.') && !kropka) {
            kropka = true;
        } else {
            break;
        }
    }
    if (scisle) {
        pominSpacje();
        if (i < n || !cyfry) return std::nullopt;
    }
    (void)znak;
    if (przepelnienie) return std::nullopt;
    // Pads the decimals to four places: "3.5" turns ulamek from 5 into 5000.
    while (miejsc < 4) {
        ulamek *= 10;
        ++miejsc;
    }
    qint64 j = cale * Kwota::Skala + ulamek + (zaokraglij ? 1 : 0);
    return Kwota::zJednostek(ujemna ? -j : j);
}

} // namespace

Kwota KwotaZPola(const QString& tekst) {
    const auto k = czytajLiczbe(tekst, false);
    if (!k) throw BladFormatu(6, QStringLiteral("Za duża liczba: %1").arg(tekst));
    return *k;
}

qint64 LiczbaZPola(const QString& tekst) {
    // The division cuts towards zero, so "-3.7" gives -3, but rounding to four decimals comes
    // first: "2.99996" gives 3.
    const qint64 v = KwotaZPola(tekst).jednostki() / Kwota::Skala;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw BladFormatu(6, QStringLiteral("Za duża liczba: %1").arg(tekst));
    return v;
}

std::optional<Kwota> LiczbaCala(const QString& tekst) { return czytajLiczbe(tekst, true); }

QDate DataPola(const QString& tekst, const QDate& domyslna) {
    if (tekst.size() < 10) return domyslna;
    return TekstNaDate(tekst.left(10));
}

QString TekstKolumny(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString Uwaga(int nrLinii, const QString& opis) {
    // The number is filled in first, so a "%1" inside `opis` is not taken for a placeholder.
    return QStringLiteral("Linia %1: %2").arg(nrLinii).arg(opis);
}

} // namespace klient::tabele
