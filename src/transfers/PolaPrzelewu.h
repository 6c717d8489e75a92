#pragma once
// Reading the fields of the current transfer row the way the outgoing files write them:
// NULL as the empty text, whole numbers as plain digits, dates in a given form, money
// exactly. Shared by the line writers of this folder.
#include "common/base/Kwota.h"
#include "db/Recordset.h"

#include <QString>

namespace klient::przelew {

// Text of the column, "" for NULL.
inline QString tekst(const db::Recordset& rs, const char* kolumna) { return rs.tekst(QLatin1String(kolumna)); }

// A whole number (sort codes, numbers, counters) as plain decimal digits; "" for NULL.
QString liczba(const db::Recordset& rs, const char* kolumna);

// A date column in the form "yyyyMMdd" or "yyyy-MM-dd"; "" for NULL.
QString data(const db::Recordset& rs, const char* kolumna, const QString& forma);

// A money column exactly (a column still declared as floating point is read to four
// decimals); nullopt for NULL.
std::optional<Kwota> kwota(const db::Recordset& rs, const char* kolumna);
// The same by the column's place.
std::optional<Kwota> kwota(const db::Recordset& rs, int pole);

// The sort code inside an account (characters 3 to 10) as the number column stores it.
// Throws BladFormatu when those characters are not a number.
qint64 numerBanku(const QString& rachunek);

// The first character of `Zus`, or a blank.
QChar zus(const db::Recordset& rs);

} // namespace klient::przelew
