#pragma once
// Period sums of the history: credits, debits, their net and counts over the rows shown
// (under the window's filter) booked from one day to another, and the balance
// continuity check, which names the last row whose balance does not follow from the
// balance before it and its amount.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

struct SumyOkresu {
    Kwota ma;          // credits (amounts above zero)
    Kwota wn;          // debits, as a positive total (amounts of zero and below)
    Kwota persaldo;    // all amounts
    qint32 operacjiMa = 0;
    qint32 operacjiWn = 0;
    QString nieciaglosc;   // "Ostatnia nieciągłość: ..." or ""
};

// Walks the rows booked from `od` to `do_` (the set's order, its filter applied). Every
// row after the first of the walk is checked against the one before it, a zero balance
// before it included. The cursor is left where the walk ended.
SumyOkresu SumujOkres(db::Recordset& wyciagi, const QDate& od, const QDate& do_);

// The message shown after the walk.
QString TekstSum(const SumyOkresu& s, const QDate& od, const QDate& do_);

// An amount rounded to whole grosze, half to even.
qint64 GroszePolowaDoParzystej(Kwota k);

} // namespace klient::rachunki
