#pragma once
// New and edited transfers from the transfer list: the editor runs on the current row of
// the list's result set; afterwards the row's two account numbers lose their blanks and
// a new transfer whose editor was cancelled is removed again, by its row key (transfer
// numbers repeat across years, so a number could name another transfer).
#include "transfers/OknaListy.h"

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// `Edytuj`: with NowyRekord set, DodajPrzelew (kind in TrybOkna and RodzajPrzelewu) opens
// the editor of the kind on a new row; otherwise the editor "frmPrzelew" opens on the
// current row. `edycjaTrwa` is the window's guard against running twice. Failures of the
// editor run are thrown; the clean-up after it never throws.
void Edytuj(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna, bool& edycjaTrwa);

// Removes every blank from the current row's Rachunek_odbiorcy and Rachunek_nadawcy and
// stores the row when one changed.
void OczyscRachunki(db::Recordset& rs);

} // namespace klient::przelewy
