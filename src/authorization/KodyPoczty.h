#pragma once
// Authorization codes of texts and the check of signed mail. A signed mail begins with a
// header: the characters 3, 7 and 5, the codes of the first and the second person (11
// characters each, blanks when a person has not signed) and four blanks; the text the
// codes cover follows from position 30.
#include <QString>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

// The text every code chain starts with (31 characters). Every stored code depends on it.
inline const QString TekstPoczatkowy = QStringLiteral("Podpis elektroniczny dyspozycji");
static_assert(sizeof("Podpis elektroniczny dyspozycji") - 1 == 31);

// The 11-character code of `tekst` for person `numer` of the general set: the number as 2
// digits and 9 characters of the chain over the text (blocks of 9 characters), the client
// number with the bank's sort code, and the person's salt. "" when the person is missing or
// has no `Typx`, or after a failure reported through the error handler
// ("Przelewy AutoryzujCos").
QString AutoryzujCos(db::Polaczenie& p, const QString& tekst, int numer);

// The header of a mail signed with the codes (an empty code: 11 blanks).
QString NaglowekPoczty(const QString& kod1, const QString& kod2);

// True when the mail is unsigned or correctly signed by persons who make up a combination of
// the general set; otherwise false after its message. `bezOsob` becomes true when the header
// is there but neither code names a person (it is never set back to false).
bool SprawdzAutoryzacjePoczty(db::Polaczenie& p, const QString& poczta, bool& bezOsob);

} // namespace klient::autoryzacja
