#pragma once
// Confirmations of the booked operations the history window shows, printed on the bank's
// transfer form two to a sheet, with the pause between sheets that the user set.
#include "accounts/UslugiRachunkow.h"

#include <functional>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::wyciagi {

// The form of the current row: receiver, receiver's account (the mass-payment reference
// when it has 26 characters or more), currency, amount, sender, sender's account,
// title, with the bank's note and the dates " (księgowany <date> nadany <date>)".
rachunki::Formatka FormatkaOperacji(const db::Recordset& wyciagi);

// The pause between sheets in milliseconds: the setting "Przerwa między wydrukami nową
// formatką" (0 when absent or not a whole number from -32768 to 32767), written back so
// that it exists after the first run.
int PrzerwaMiedzyFormatkami();

// Prints the forms of every row `wyciagi` shows, rows 1 and 2 on the first sheet, 3 and
// 4 on the next, a last odd row alone. The rows are read first and the set is left on
// its last row, so nothing of it is used while the sheets print and `czekaj` (called
// with `przerwaMs` between two sheets when it is 1 or more) runs. Answers the number of
// sheets; nothing when the set is not on a row.
int DrukujOperacjeZOkna(db::Polaczenie& p, db::Recordset& wyciagi, int przerwaMs, const std::function<void(int)>& czekaj);

} // namespace klient::wyciagi
