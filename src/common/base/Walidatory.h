#pragma once
// Checks of the Polish identity numbers that operators type or files bring:
// NIP, REGON (9 and 14 digits), PESEL and the identity card (current and older form).
// None changes the text it is given. On a refusal the message is shown only when
// asked (error box, program's title); NIP, REGON and PESEL also beep on every
// refusal, asked or not; the identity-card check never beeps.
#include <QString>

namespace klient {

bool SprawdzNIP(const QString& tekst, bool pokazKomunikat);
bool SprawdzREGON(const QString& tekst, bool pokazKomunikat);
bool SprawdzPESEL(const QString& tekst, bool pokazKomunikat);
bool SprawdzDowod(const QString& tekst, bool pokazKomunikat);

} // namespace klient
