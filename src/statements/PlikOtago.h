#pragma once
// The OTAGO file of one statement's mass payments (the rows with a virtual account): an
// opening line "01" with their count and sum, then one "02" record per payment.
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

// What the opening line and the proposed name need, from one walk over the statement.
struct SumyOtago {
    int licznik = 0;
    Kwota suma;
    QDate dataWyciagu;        // the booking date of the statement's last row
    QString rozszerzenie;     // characters 12 to 14 of the last payment's MPS
    QString identyfikator;    // the first payment's MPS characters 11 to 14, the date, "1"
};
SumyOtago SumyWyciaguOtago(PrzebiegWyciagu& p);

// "umg" + the last five digits of today's yyyyMMdd + "." + the extension (no dot
// without one).
QString NazwaPlikuOtago(const QDate& dzis, const SumyOtago& s);

// Nothing when the statement has no mass payment.
void ZapiszOtago(WyjscieWyciagu& out, PrzebiegWyciagu& p, const SumyOtago& s);

} // namespace klient::wyciagi
