#pragma once
// The record line of the outgoing transfers file that goes to the bank (`PRZELEWY.DBF`,
// or `tq.Dat` when transfers are sent as a file): 47 comma-separated fields, texts in
// double quotes, plus four tail fields for standing orders and payouts. Names, titles and
// bank names are in the Mazovia code page, everything else in Windows-1250. The bank reads
// it, so every field, its order and its form are binding.
#include <QByteArray>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

// The line of the current row of `rs` (over `Przelewy`), without CR and LF anywhere;
// the writer ends it with CR LF.
QByteArray DajLiniePrzelewu(const db::Recordset& rs);

// Field n (from 1) of a comma-separated line: double quotes become blanks, blanks are
// trimmed; "" when fewer than n commas stand in the line (so the text after the last
// comma is never returned). Commas inside quotes separate fields like any other. For n
// of 0 or less: the whole line, quotes to blanks, trimmed.
QString DajPoleCSV(const QString& linia, int n);

} // namespace klient::przelewy
