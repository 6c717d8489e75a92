#pragma once
// Helpers of the text printouts: an amount right-aligned in a column, a text filled
// to a column, and the common page header. The printouts count in characters of a
// fixed-pitch font.
#include "common/base/Kwota.h"

#include <QString>
#include <QVariant>

namespace klient {

// The amount in the pattern "### ### ### ### ##0.00" (groups of three digits split by
// blanks, decimal comma, "-" right before the first digit), right-aligned in
// `szerokosc` characters; a longer text is returned whole.
QString FormatujKwote(Kwota wartosc, qint16 szerokosc);
// The same for a value of any kind: null or "" gives blanks; a number, or a text that
// reads as a number, is formatted as an amount; any other text is aligned as it stands.
QString FormatujKwote(const QVariant& wartosc, qint16 szerokosc);

// The value's text followed by blanks up to `szerokosc` characters. An empty value
// (null or "") is replaced in the caller's variable by a single blank, which is also
// the text used. A text longer than the column is refused (Blad 5): columns are
// sized to their fields.
QString Dopelnij(QVariant& wartosc, qint16 szerokosc);

// Prints the page header on the installed printer: an empty line, then (in the font
// of the setting "Domyslny font" at `rozmiarCzcionki`) the first name line with the
// time of printing ending at column `szerokosc`, name lines 2 to 4, an empty line, the
// title centred in `szerokosc` (cut into two lines of `szerokosc` when longer), and
// empty lines. The names are the sender names of the current row of rsdatRachunki
// when `nazwyRachunku` is set and that set is open, otherwise the client's name lines,
// each after `margines` blanks (a name line with no value prints empty). Every failure
// abandons the printer's document (what was printed of it is dropped) and goes to the
// error handler with the label " Wydruki.DrukujNaglowek ". Returns whether
// the header was printed; a caller that gets false stops its printout, since the failure
// has been reported once already.
bool DrukujNaglowek(qint16 margines, qint16 szerokosc, const QString& tytul, qint16 rozmiarCzcionki, bool nazwyRachunku);

} // namespace klient
