#pragma once
// Locale-free formatting of amounts, numbers and dates with the Polish conventions
// fixed: decimal comma on screen and in printouts, "." where a file format says so,
// never through double printing or the machine's locale.
//
// Number patterns are the ones the program's printouts and files are written in:
//   "#" an optional digit, "0" a required digit, filled from the right;
//   "," between digit positions: digits grouped in threes with `grupa` (a blank);
//   "." the decimal point, written as `przecinek`;
//   any other character (a blank above all) is written as it stands, also in front of
//   the first digit, so "### ### ##0.00" gives short numbers leading blanks.
// Digits beyond the pattern's positions go in front of the leftmost one. The value is
// rounded half away from zero to the pattern's decimals; a negative number's text
// begins with "-", ahead of the pattern's leading blanks.
//   FormatujWzorcem(Kwota 1234.5, "### ### ### ### ##0.00") == "   1 234,50"
//   FormatujWzorcem(Kwota 1234.5, "###,###,##0.00")        == "1 234,50"
//
// Date patterns in the same spirit: d dd, m mm (month; minutes right after h or hh),
// n nn (minutes), yy yyyy, h hh, s ss, case-insensitive; anything else as it stands.
//   FormatujDate(31 May 2024 13:05:09, "yyyymmddhhmmss") == "20240531130509"
#include "common/base/Kwota.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace klient {

QString FormatujWzorcem(Kwota wartosc, const QString& wzorzec,
                        QChar przecinek = QLatin1Char(','), QChar grupa = QLatin1Char(' '));
QString FormatujWzorcem(qint64 wartosc, const QString& wzorzec,
                        QChar przecinek = QLatin1Char(','), QChar grupa = QLatin1Char(' '));
inline QString FormatujWzorcem(int wartosc, const QString& wzorzec,
                               QChar przecinek = QLatin1Char(','), QChar grupa = QLatin1Char(' ')) {
    return FormatujWzorcem(static_cast<qint64>(wartosc), wzorzec, przecinek, grupa);
}
// Rates and other non-money fractions.
QString FormatujWzorcem(double wartosc, const QString& wzorzec,
                        QChar przecinek = QLatin1Char(','), QChar grupa = QLatin1Char(' '));

QString FormatujDate(const QDateTime& kiedy, const QString& wzorzec);
QString FormatujDate(const QDate& dzien, const QString& wzorzec);

// The stored and bound forms of dates: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss";
// an invalid date gives "".
QString DataISO(const QDate& d);
QString DataCzasISO(const QDateTime& t);

// Reads the number a text begins with: blanks, tabs and line breaks are skipped
// wherever they stand, then an optional sign, digits, one "." and an exponent
// (E or D) are read up to the first character that cannot continue the number;
// 0 when nothing is readable. "12a" gives 12, " 1 2" gives 12, "abc" gives 0.
double Val(const QString& tekst);

} // namespace klient
