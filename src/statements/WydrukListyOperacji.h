#pragma once
// The framed text tables of a history range and of the current operations: one line
// per operation, a page number at the foot of each page, the turnovers, a line to sign
// on, and a message with the totals after the document is sent.
#include <QDate>

namespace klient::db { class Recordset; }

namespace klient::wyciagi {

// The booked operations of `wyciagi` from `od` to `do_` of the account on which
// `rachunki` stands. Does nothing when `wyciagi` is before its first or after its last
// row; puts its row back at the end. A failure goes to the error handler with
// "Wydruki DrukujListeOperacji " and the document begun is dropped.
void DrukujListeOperacji(db::Recordset& wyciagi, const db::Recordset& rachunki, const QDate& od, const QDate& do_);

// Every row of `biezace` (the current operations as their window filtered them), with
// the account's booked balance plus the operations as the expected balance. Does
// nothing when `biezace` has no current row; puts its row back at the end. A failure
// drops the document and goes to the caller.
void DrukujOperacjeBiezace(db::Recordset& biezace, const db::Recordset& rachunki);

} // namespace klient::wyciagi
