#pragma once
// The current (not yet booked) operations of one account: the narrowing of the shared
// result set rsdatBiezace to the account, the balance with them, and their summary.
#include "common/base/Kwota.h"

#include <QString>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

// Narrows `biezace` to the account (a bound value).
void FiltrujBiezace(db::Recordset& biezace, const QString& rachunek);

// The booked balance plus every shown current operation; the first row is current after.
Kwota SaldoZBiezacymi(db::Recordset& biezace, Kwota saldo);

// "Operacje bieżące <account>   <saldo <balance>>".
QString TytulBiezacych(const QString& rachunek, Kwota saldo);

struct SumaBiezacych {
    Kwota ma;   // positive amounts
    Kwota wn;   // negative amounts, as a positive total
};

// Walks every shown row; the last row is current after.
SumaBiezacych SumujBiezace(db::Recordset& biezace);

// The eight lines of the summary box.
QString TekstSumyBiezacych(const SumaBiezacych& s, Kwota saldo);

} // namespace klient::rachunki
