#pragma once
// The table of one authorization pattern set: a row per person with the twenty
// combinations K1-K20 marked and the identity document.
#include <QString>

#include <QtGlobal>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::wydruki {

// Prints every row of `autoryzacje` under the title "Tabela wzorców autoryzacji " and
// the account, as one document; the set stays on its row. Failures go to the error
// handler ("Wydruki.DrukujWzorceAutoryzacji") and discard the document.
void DrukujWzorceAutoryzacji(db::Recordset& autoryzacje, const QString& rachunek);
// The same for the persons of the pattern set of account `nrRach` (0: the general set) in
// the order of their numbers.
void DrukujWzorceAutoryzacji(db::Polaczenie& p, qint64 nrRach, const QString& rachunek);

} // namespace klient::wydruki
