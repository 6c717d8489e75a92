/*
 * Computes what the current operations of one account add to its booked balance, and builds the
 * texts that show it. FiltrujBiezace has to run first, because the two functions that walk the set
 * take every row it shows, whatever its account. Both move the set's current row.
 */
#include "accounts/Biezace.h"

#include "common/base/Formatowanie.h"
#include "db/Recordset.h"

namespace klient::rachunki {

namespace {
const QString kWzorzec = QStringLiteral("### ### ### ##0.00");
}

void FiltrujBiezace(db::Recordset& biezace, const QString& rachunek) {
    biezace.setFilter(QStringLiteral("rachunek = ?"), {rachunek});
}

Kwota SaldoZBiezacymi(db::Recordset& b, Kwota saldo) {
    if (!b.otwarty() || b.RecordCount() == 0) return saldo;
    for (b.MoveFirst(); !b.Eof(); b.MoveNext()) saldo += b.kwota(QStringLiteral("Kwota"));
    b.MoveFirst();
    return saldo;
}

QString TytulBiezacych(const QString& rachunek, Kwota saldo) {
    return QStringLiteral("Operacje bieżące ") + rachunek + QStringLiteral("   <saldo ") +
           FormatujWzorcem(saldo, kWzorzec) + QStringLiteral(">");
}

// Both totals come out non-negative: rows of 50, -30 and 0 give ma 50 and wn 30, the zero changing
// neither.
SumaBiezacych SumujBiezace(db::Recordset& b) {
    SumaBiezacych s;
    if (!b.otwarty() || b.RecordCount() == 0) return s;
    for (b.MoveFirst(); !b.Eof(); b.MoveNext()) {
        const Kwota k = b.kwota(QStringLiteral("Kwota"));
        if (k > Kwota()) s.ma += k;
        else s.wn -= k;
    }
    b.MoveLast();
    return s;
}

// Expects the booked balance alone, since it adds the operations itself: saldo 100 with ma 50 and
// wn 30 shows a sum of 20 and a closing 120.
QString TekstSumyBiezacych(const SumaBiezacych& s, Kwota saldo) {
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Suma operacji bieżących ") + nl + FormatujWzorcem(s.ma - s.wn, kWzorzec) + nl +
           QStringLiteral("WN ") + nl + FormatujWzorcem(s.wn, kWzorzec) + nl + QStringLiteral("MA ") + nl +
           FormatujWzorcem(s.ma, kWzorzec) + nl + QStringLiteral("Saldo końcowe rachunku ") + nl +
           FormatujWzorcem(saldo + s.ma - s.wn, kWzorzec);
}

} // namespace klient::rachunki
