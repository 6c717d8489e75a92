#pragma once
// The transfer drawn as a complete bank form: frame, rows of 5 mm character cells with
// the transfer's data in upper case, the boxes of the lower part and a circle.
#include <QString>

namespace klient { class Drukarka; }
namespace klient::db { class Recordset; }

namespace klient::wydruki {

// The 240 characters of the form in cell order: recipient name (1-54), recipient account
// (55-88), "PP" and the currency (89-93), amount (94-105), sender account (106-132),
// sender name (133-186), title (187-240).
QString SpakujPrzelew(const db::Recordset& przelewy);

// Draws the form of a packed text on `d` and ends the document.
void RysujFormularz(Drukarka& d, const QString& spakowany);

// Whether the amount of the current transfer fits the form's twelve amount cells (it
// does not from a billion on).
bool KwotaMiesciSieNaFormularzu(const db::Recordset& przelewy);

// The current transfer of `przelewy` drawn on the installed printer; nothing without a
// current row. An amount the form cannot hold is refused with a message, nothing drawn. Failures go to the error handler ("Wydruki DrukujFormularzPrzelewu").
void DrukujFormularzPrzelewu(const db::Recordset& przelewy);

} // namespace klient::wydruki
