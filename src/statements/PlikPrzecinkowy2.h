#pragma once
// Comma format 2: the incoming mass payments of one statement (credits of type 217 or
// with a virtual account), unquoted: "0," with the account and the statement's last
// booking date, one "1,1,0,1,E," record per payment, "2," with their count and sum.
#include "statements/PlikWyciagu.h"

namespace klient::wyciagi {

// Nothing when the statement is not among the rows. Counts the records in p.licznik.
void ZapiszPrzecinkowy2(WyjscieWyciagu& out, PrzebiegWyciagu& p);

} // namespace klient::wyciagi
