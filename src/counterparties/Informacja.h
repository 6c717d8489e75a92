#pragma once
// "Karta informacji o kontrahencie": one page of text lines about the current
// counterparty, printed through the Printer seam.
#include <QStringList>

namespace klient::db { class Recordset; }

namespace klient::kontrahenci {

// The 36 lines of the card for the current row.
QStringList LinieInformacji(const db::Recordset& rs);

// Prints the card on the installed printer: the font of text printouts, lines 1 and 2
// plain, bold from line 3 on. A failure while printing is thrown (the document is
// aborted); an error at its end is passed over.
void DrukujInformacje(const db::Recordset& rs);

} // namespace klient::kontrahenci
