#pragma once
// The amount box of the disposition editors and the dialogs of this folder: what may be
// typed into it, how its text becomes an amount and how an amount is shown in it.
#include "common/base/Kwota.h"

#include <QString>

#include <optional>

namespace klient::zlecenia {

// True when the text reads as a number: blanks ignored, an optional sign, digits and at
// most one decimal separator ("," or "."), at least one digit.
bool JestLiczba(const QString& tekst);

// The key filter of an amount box: Backspace and "." always pass; any other character
// only when the box's whole text followed by it reads as a number.
bool ZnakKwotyDozwolony(const QString& tekstPola, QChar znak);

// The amount of a box whose blanks were removed; nullopt when it is no number.
std::optional<Kwota> KwotaZTekstu(const QString& tekst);

// The amount as the boxes show it: "### ### ### ##0.00", without leading blanks.
QString TekstKwoty(Kwota k);

// A number without trailing zeros in the decimal part: 15 → "15", 15.5 → "15,5".
QString TekstLiczby(Kwota k);

// The number a text begins with, with "." as the decimal point and blanks skipped,
// rounded to whole grosze with a half going to the even digit; 0 without a leading number.
Kwota PoczatekLiczbyWGroszach(const QString& tekst);

// The number a text begins with ("." decimal point, blanks skipped), exactly to four
// decimals (further digits are cut off); 0 without a leading number.
Kwota PoczatekLiczby(const QString& tekst);

} // namespace klient::zlecenia
