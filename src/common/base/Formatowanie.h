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
// An amount as every window shows it, in a grid and in a box alike: digits grouped in
// threes with a blank, a decimal comma, two decimals, no leading blanks: "1 000,00",
// "-12,50", "0,00".
QString KwotaNaEkranie(Kwota wartosc);
// An amount a message box states: the same form, with the third and fourth decimals
// where the amount has them ("100,005"), so a box never names another amount than the
// one kept and sent.
QString KwotaWKomunikacie(Kwota wartosc);
// Rates and other non-money fractions.
QString FormatujWzorcem(double wartosc, const QString& wzorzec,
                        QChar przecinek = QLatin1Char(','), QChar grupa = QLatin1Char(' '));

QString FormatujDate(const QDateTime& kiedy, const QString& wzorzec);
QString FormatujDate(const QDate& dzien, const QString& wzorzec);

// ISO dates: "yyyy-MM-dd" (the pattern is WzorDatyISO) and "yyyy-MM-dd HH:mm:ss"
// (WzorDatyCzasuISO); an invalid date gives "".
inline constexpr const char* WzorDatyISO = "yyyy-MM-dd";
inline constexpr const char* WzorDatyCzasuISO = "yyyy-MM-dd HH:mm:ss";
QString DataISO(const QDate& d);
QString DataCzasISO(const QDateTime& t);
// The one form in which the database holds a date or a moment, whoever writes or binds
// it: the date alone at midnight ("yyyy-MM-dd"), else "yyyy-MM-dd HH:mm:ss". So a date
// and a midnight date-time store, bind and compare alike.
QString DataBazy(const QDateTime& t);
// Read the stored forms; an unreadable text gives an invalid value. DataZISO reads the
// first 10 characters; DataCzasZISO reads a date alone as its midnight, and of a longer
// text the first 19 characters.
QDate DataZISO(QStringView tekst);
QDateTime DataCzasZISO(QStringView tekst);

// Reads the number a text begins with: blanks, tabs and line breaks are skipped
// wherever they stand, then an optional sign, digits, one "." and an exponent
// (E or D) are read up to the first character that cannot continue the number;
// 0 when nothing is readable. "12a" gives 12, " 1 2" gives 12, "abc" gives 0.
double Val(const QString& tekst);

} // namespace klient
