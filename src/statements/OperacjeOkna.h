#pragma once
// The operations the history window shows, written as semicolon text: every row or the
// mass payments only, in the semicolon layout (one field per title and name line) or
// the bar layout (lines of a title or name joined by "|").
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

// Walks `rs` from its first row to its end and writes the selected rows to the file at
// `sciezka` (replaced). Returns the count of lines written. BladPliku when the file
// cannot be created; the lines written before a failure stay in the file.
int ZapiszOperacjeOkna(db::Recordset& rs, const QString& sciezka, bool wszystkie, bool zPalka);

// One line of the current row, numbered `lp`.
QString LiniaOperacjiOkna(db::Recordset& rs, int lp, bool zPalka);

// "op" from "_" to "_" account: the name proposed for the window's operations.
QString NazwaOperacjiOkna(const QDate& od, const QDate& do_, qint64 nrRach);

} // namespace klient::wyciagi
