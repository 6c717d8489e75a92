#pragma once
// The printouts of currency orders on the installed printer, in characters of the
// fixed-pitch font of the settings: one order as the form "Zlecenie polecenia wypłaty
// za granicę " (77 characters wide, one document per order), and the list of orders as
// a table of three columns, five lines per order, twelve orders a page.
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::zlecenia {

// The form of the current order of `rs`; nothing when there is none. A failure after
// the header abandons the document and is thrown; a failure of the header itself has
// been reported by the header and ends the printout quietly.
void DrukujZlecenieZagraniczne(const db::Recordset& rs);

// Every order of `rs` in the order and under the filter it shows, under `tytul`. The
// current row is the same afterwards. Failures as above.
void DrukujListeZlecen(db::Recordset& rs, const QString& tytul);

} // namespace klient::zlecenia
