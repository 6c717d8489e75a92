#pragma once
// The transfer forms of booked and current operations, and the printouts over every
// listed account: the forms of every operation of a period, and the statements of one
// day. Printing goes through UslugiRachunkow.
#include "accounts/UslugiRachunkow.h"

#include <QDate>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

// The four lines trimmed and joined with one blank, then pairs of blanks squeezed once.
QString PolaczLinie(const db::Recordset& r, const QString& wzor);

// The form of the current row of the history (record view) and of the current operations.
Formatka FormatkaWyciagu(const db::Recordset& wyciagi);
Formatka FormatkaBiezacej(const db::Recordset& biezace);
// The form of an operation printed over a period.
Formatka FormatkaOkresu(const db::Recordset& historia);

// One form for every booked operation from `od` to `do_` of every listed account, from
// the list's first row; the list is left on its last row. Answers the forms printed.
int DrukujOperacjeOkresu(db::Recordset& rachunki, const QDate& od, const QDate& do_);

// The statement of day `d` of every listed account that has one; the list's current row
// comes back afterwards. Answers the statements printed.
int WszystkieWyciagi(db::Recordset& rachunki, const QDate& d, bool wedlugKwoty);

} // namespace klient::rachunki
