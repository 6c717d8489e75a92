#pragma once
// Which operators may use one account: rows of `RachunkiDostepne` given and taken one by one.
// Administrators (right 1) and operator 1 keep their access.
#include <QString>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

// Gives operator `numer` the account; "Operator już jest na liście" and false when it has it.
// Journal: "Dodanie rachunku <account> dla operatora <numer>".
bool DodajOperatoraRachunku(db::Polaczenie& p, int numer, qint64 nrRach, const QString& rachunek);
// Takes the account from operator `numer`; refused with "Operator posiada uprawnienie
// administratora lub jest nadzorcą programu" for an administrator or operator 1.
// Journal: "Usunięcie rachunku <account> dla operatora <numer>".
bool UsunOperatoraRachunku(db::Polaczenie& p, int numer, qint64 nrRach, const QString& rachunek);

} // namespace klient::autoryzacja
