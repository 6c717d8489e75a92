#pragma once
// The operator-right test that guards every command.
#include <QtGlobal>

namespace klient {

// True when the logged-in operator (NumerOperatora) holds right `prawo` (1 to 25, the
// column "Prawo<n>" of `Hasla`) or right 1, or is operator 1, who holds every right.
// The rights are read from the database on every call. A refusal beeps and, with
// `pokazKomunikat`, shows "Brak uprawnienia  (<n>)" titled "Uwaga". A failure (the
// database unreachable, a right without a column) goes to the error handler with the
// label "funkcje.Mamprawo " and answers no, without the refusal message.
// The shared result set rsdatOperatorzy is left closed.
bool Mamprawo(qint16 prawo, bool pokazKomunikat);

} // namespace klient
