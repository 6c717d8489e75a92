/*
 * Holds the chosen statement, finds where a statement or a date range starts in the history, and
 * builds the text pieces of the printed lines. The searches move the recordset's current row and
 * leave it on the match, where the printouts begin to read. The text functions keep no state of
 * their own.
 */
#include "statements/WydrukWspolne.h"

#include "db/Recordset.h"

#include <QRegularExpression>
#include <QStringList>

namespace klient::wyciagi {

// One object for the whole program: a change made through the reference is seen by each later
// caller.
WybranyWyciag& Wybrany() {
    static WybranyWyciag w;
    return w;
}

bool WierszWyciagu(const db::Recordset& wyciagi, int numer, int rok) {
    const QString nr = QStringLiteral("Numer_wyc");
    const QString data = QStringLiteral("Data_ksiegowania");
    // Nulls are ruled out before the number and the date are read.
    if (wyciagi.jestNull(nr) || wyciagi.jestNull(data)) return false;
    return wyciagi.liczba(nr) == numer && wyciagi.data(data).year() == rok;
}

bool ZnajdzWyciag(db::Recordset& wyciagi, int numer, int rok) {
    if (wyciagi.RecordCount() == 0) return false;
    wyciagi.MoveFirst();
    while (!wyciagi.Eof() && !WierszWyciagu(wyciagi, numer, rok)) wyciagi.MoveNext();
    return !wyciagi.Eof();
}

// Takes the first match in the recordset's order, not the earliest date, and skips rows without a
// date.
bool ZnajdzOdDaty(db::Recordset& wyciagi, const QDate& od) {
    if (wyciagi.RecordCount() == 0) return false;
    wyciagi.MoveFirst();
    const QString data = QStringLiteral("Data_ksiegowania");
    while (!wyciagi.Eof() && (wyciagi.jestNull(data) || wyciagi.data(data) < od)) wyciagi.MoveNext();
    return !wyciagi.Eof();
}

QString Spacje(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

// A text longer than `dlugosc` gives a negative count, for which Spacje returns nothing.
QString DoDlugosci(const QString& tekst, int dlugosc) { return tekst + Spacje(dlugosc - tekst.size()); }

QString JednaSpacja(const QString& tekst) {
    static const QRegularExpression wiele(QStringLiteral(" {2,}"));
    QString t = tekst;
    return t.replace(wiele, QStringLiteral(" "));
}

QString ZlaczSpacja(const QString& l1, const QString& l2) { return (l1 + QLatin1Char(' ') + l2).trimmed(); }

QString DataWydruku(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QString RachunekGrupami(const QString& rachunek) {
    static const int poczatki[] = {0, 2, 6, 10, 14, 18, 22};
    static const int dlugosci[] = {2, 4, 4, 4, 4, 4, 4};
    QStringList grupy;
    // Past the end of a short number `mid` gives an empty text, so there are always seven groups
    // to join.
    for (int i = 0; i < 7; ++i) grupy << rachunek.mid(poczatki[i], dlugosci[i]);
    return grupy.join(QLatin1Char(' '));
}

Kwota KwotaPola(const db::Recordset& r, const QString& pole) { return r.jestNull(pole) ? Kwota() : r.kwota(pole); }

} // namespace klient::wyciagi
