#pragma once
// The transfer list printouts: every transfer the list window shows, a framed block of
// lines each, the count and the sum at the end and the signature lines.
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::wydruki {

// The plain list: number, date, amount, title, both accounts, the recipient and the
// authorization marks. Title `tytul` over the table (the window's caption).
void DrukujListePrzelewow(db::Recordset& przelewy, const QString& tytul);
// The list with the sender's name lines (and outside the sending queue a line with the
// last sender line and the booking note).
void DrukujListePrzelewowZNadawca(db::Recordset& przelewy, const QString& tytul);

// Both print every row of the set in its order and under its filter as one document and
// leave the set on the row it stood on; an empty list prints nothing. A failure goes to
// the error handler ("Wydruki DrukujListePrzelewow") and discards the document.

} // namespace klient::wydruki
