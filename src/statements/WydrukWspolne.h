#pragma once
// What the statement and history printouts share: the statement chosen by its number
// and booking year (set by the statement prompt, read by the printouts), finding the
// start of that statement in the history, and the text pieces of the printed lines.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::wyciagi {

// The statement chosen by the operator: number 1 to 365 of one booking year; both 0
// after the prompt was cancelled.
struct WybranyWyciag {
    qint16 NumerWyciagu = 0;
    qint16 RokWyciagu = 0;
};
WybranyWyciag& Wybrany();

// Whether the current row of the history belongs to statement `numer` of year `rok`
// (a row without a number or a booking date belongs to none).
bool WierszWyciagu(const db::Recordset& wyciagi, int numer, int rok);
// Makes the first row of statement `numer` of year `rok` current, searching from the
// first row of the history. False (the set past its end) when there is none.
bool ZnajdzWyciag(db::Recordset& wyciagi, int numer, int rok);
// Makes the first row booked on or after `od` current; false when there is none.
bool ZnajdzOdDaty(db::Recordset& wyciagi, const QDate& od);

// `n` blanks (none for n <= 0).
QString Spacje(int n);
// The text followed by blanks up to `dlugosc` characters; a longer text stays whole.
QString DoDlugosci(const QString& tekst, int dlugosc);
// The text with every run of blanks reduced to one.
QString JednaSpacja(const QString& tekst);
// The first and the second line joined with one blank, trimmed.
QString ZlaczSpacja(const QString& l1, const QString& l2);
// The date as "yyyy-MM-dd"; empty for no date.
QString DataWydruku(const QDate& d);
// The account cut by position into groups of 2-4-4-4-4-4-4 characters joined by single
// blanks; a shorter number gives shorter or empty groups and keeps all six blanks.
QString RachunekGrupami(const QString& rachunek);
// A money column of the current row; null reads as 0.
Kwota KwotaPola(const db::Recordset& r, const QString& pole);

} // namespace klient::wyciagi
