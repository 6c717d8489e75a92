#pragma once
// What an editor's text adds to a mail it showed. A mail the bank has received is never
// sent again unasked: where the text still begins with that mail, only what follows it is
// new; where the mail's own text was changed, the text repeats what the bank has.
#include <QString>

#include <optional>

namespace klient::poczta {

// `tekst` (plain) begins with the text of `poczta` (a mail, signed or plain), whole lines of
// it: what follows, without the line ends that open it and as a plain mail (BezNaglowka).
// Nothing when `poczta` holds no text or `tekst` does not begin with it.
std::optional<QString> DopisekDoPoczty(const QString& poczta, const QString& tekst);

// True when a line of the text of `poczta` (of 3 characters or more besides blanks) stands
// in `tekst`, whole or within a longer line.
bool PowtarzaPoczte(const QString& poczta, const QString& tekst);

} // namespace klient::poczta
