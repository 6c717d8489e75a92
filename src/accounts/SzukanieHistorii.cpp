/*
 * Moves the current row of a history recordset to a date, an amount or a phrase. The date search
 * walks the rows itself, while the other two go through znajdz and, on reaching the end, ask
 * whether to start again from the first row. A hit on the row where the search began is not taken
 * as the answer at once: the operator is asked whether to go on. Amount and phrase searches share
 * SzukanaFraza, so the text of one is there for the other.
 */
#include "accounts/SzukanieHistorii.h"

#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Kwota.h"
#include "db/Recordset.h"

namespace klient::rachunki {

namespace {
bool pusty(const db::Recordset& r) { return !r.otwarty() || r.Bof() || r.Eof(); }

bool szukacDalej(const QString& fraza) {
    return MsgBox(QStringLiteral("Aktualny rekord zawiera szukaną frazę: ") + fraza + QStringLiteral("\r\nSzukać dalej?"),
                  Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak;
}

bool odPoczatku(const QString& fraza) {
    return MsgBox(QStringLiteral("Nie znaleziono szukanej frazy: ") + fraza + QStringLiteral("\r\nSzukać od początku?"),
                  Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak;
}

bool znajdz(db::Recordset& r, const QString& kryterium, const QVariant& wartosc) {
    // Past the last row there is nothing left to search, so this counts as not found and leads the
    // caller to its restart question.
    if (r.Eof()) return false;
    return r.Find(kryterium, {wartosc});
}
} // namespace

QString SzukanieHistorii::tytulDialogu(PoleFrazy pole) {
    return pole == PoleFrazy::Nadawca ? QStringLiteral("Podaj szukaną frazę w nazwie nadawcy")
                                      : QStringLiteral("Podaj szukaną frazę w tytule operacji");
}

QString SzukanieHistorii::propozycjaKwoty(const db::Recordset& r) {
    if (SzukanaFraza.isEmpty() && !pusty(r)) {
        QString t = r.kwota(QStringLiteral("Kwota")).tekst(4);
        // Zeros are cut only while a comma remains, so those of the whole part survive: "12,5000"
        // becomes "12,5", and "1500,0000" shrinks to "1500," and then "1500".
        while (t.contains(QLatin1Char(',')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char(','))))
            t.chop(1);
        SzukanaFraza = t;
    }
    return SzukanaFraza;
}

bool SzukanieHistorii::SzukajDaty(db::Recordset& r, const QDate& data) {
    if (pusty(r)) return false;
    const db::Zakladka start = r.Bookmark();
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        const QDate d = r.data(QStringLiteral("Data_ksiegowania"));
        if (d.isValid() && d >= data) return true;
    }
    MsgBox(QStringLiteral("Nie znaleziono szukanej daty: ") + DataISO(data), Przyciski::OK, Ikona::Informacja);
    r.setBookmark(start);
    return false;
}

// The answer is normalised before it is remembered: "1 250,50" is kept as "1250.50". An empty
// answer leaves the remembered text alone, but one of spaces only clears it.
void SzukanieHistorii::SzukajKwoty(db::Recordset& r, const QString& odpowiedz) {
    if (pusty(r) || odpowiedz.isEmpty()) return;
    const db::Zakladka start = r.Bookmark();
    QString fraza = odpowiedz;
    fraza.remove(QLatin1Char(' '));
    fraza.replace(QLatin1Char(','), QLatin1Char('.'));
    SzukanaFraza = fraza;
    if (fraza.isEmpty()) return;
    const auto kwota = Kwota::zTekstu(fraza);
    if (!kwota) {   // not a number: nothing can match
        MsgBox(QStringLiteral("Nie znaleziono ") + fraza);
        r.setBookmark(start);
        return;
    }
    // The criterion compares whole units of the amount, not its text.
    const QVariant wartosc = QVariant::fromValue<qint64>(kwota->jednostki());
    bool zawiniete = false;
    // `start` stays the same throughout. A hit elsewhere ends the search there; a hit on `start`
    // asks, steps one row on and searches again.
    for (;;) {
        if (!znajdz(r, QStringLiteral("kwota = ?"), wartosc)) {
            if (!zawiniete) {
                if (!odPoczatku(fraza)) {
                    r.setBookmark(start);
                    return;
                }
                zawiniete = true;
                r.MoveFirst();
                continue;
            }
            MsgBox(QStringLiteral("Nie znaleziono ") + fraza);
            r.setBookmark(start);
            return;
        }
        // A hit allows the restart question again. When `start` is the only match, going on leads
        // through the end and the first row back to it, and each round is the operator's choice.
        zawiniete = false;
        if (!(r.Bookmark() == start)) return;
        if (!szukacDalej(fraza)) return;
        r.MoveNext();
    }
}

// Searches four columns in turn, in at most two passes: from the current row, then from the first
// row if the operator agrees. `start` is where the columns are searched from, and `powrot` is the
// row restored when nothing more is found.
void SzukanieHistorii::SzukajFrazy(db::Recordset& r, PoleFrazy pole, const QString& odpowiedz) {
    if (pusty(r)) return;
    db::Zakladka powrot = r.Bookmark();
    db::Zakladka start = powrot;
    SzukanaFraza = odpowiedz;
    if (SzukanaFraza.isEmpty()) return;
    const QString kolumna = pole == PoleFrazy::Nadawca ? QStringLiteral("Nazwa_nadawcy_%1") : QStringLiteral("tytul_%1");
    int przebieg = 1;
    while (przebieg < 3) {
        // A double quote becomes a space in the remembered text as well, not only in the pattern.
        SzukanaFraza.replace(QLatin1Char('"'), QLatin1Char(' '));
        const QVariant wzorzec = QStringLiteral("*") + SzukanaFraza + QStringLiteral("*");
        bool jest = false;
        // The columns are tried in order and the first with a hit wins, so a match in column 1
        // further down comes before a nearer one in column 2.
        for (int k = 1; k <= 4; ++k) {
            if (znajdz(r, kolumna.arg(k) + QStringLiteral(" like ?"), wzorzec)) {
                jest = true;
                break;
            }
            // Puts the next column's search on the same starting row. After the fourth column it
            // is not needed, as the code below sets the row itself.
            if (k < 4) r.setBookmark(start);
        }
        if (!jest) {
            if (przebieg == 2) break;
            if (!odPoczatku(SzukanaFraza)) {
                r.setBookmark(powrot);
                return;
            }
            r.MoveFirst();
            start = r.Bookmark();
            przebieg = 2;
            continue;
        }
        if (!(r.Bookmark() == start)) return;
        if (!szukacDalej(SzukanaFraza)) return;
        // The row just accepted as a match becomes the one to return to if the search goes no
        // further.
        powrot = r.Bookmark();
        r.MoveNext();
        // Past the last row there is no row to bookmark as the new start.
        if (r.Eof()) break;
        start = r.Bookmark();
    }
    MsgBox(QStringLiteral("Nie znaleziono szukanej frazy: ") + SzukanaFraza);
    r.setBookmark(powrot);
}

} // namespace klient::rachunki
