#pragma once
// The transfer order "POLECENIE PRZELEWU" as fixed-pitch text: each line carries two
// copies side by side, the left in columns 1-76, the right from column 77.
#include <QString>
#include <QStringList>

namespace klient::db { class Recordset; }

namespace klient::wydruki {

// The lines of one order of the current transfer of `przelewy` for the pair of copies
// `para` ("AC" gives copies A and C, anything else B and D). A value too long for its
// place is refused (Blad 5).
QStringList LiniePolecenia(const db::Recordset& przelewy, const QString& para);

// Prints the current transfer: the order of the copies in characters 1-2 of `kopie`, and
// when `kopie` is longer, a second order for characters 3-4, in one document. Without a
// current row nothing happens. The set's current row stays. Failures go to the error
// handler ("Wydruki.DrukujPrzelew") and discard the document.
void DrukujPrzelew(db::Recordset& przelewy, const QString& kopie);

} // namespace klient::wydruki
