#pragma once
// Signing switched off by the client header: the commands that sign say so instead of
// doing nothing.

namespace klient::autoryzacja {

// True when the client header allows signing (TypAutoryzacji 1 or 2); otherwise shows
// "Program ma zapisany w nagłówku parametr" / "BRAK AUTORYZACJI" and answers false.
bool AutoryzacjaWlaczona();

} // namespace klient::autoryzacja
