#pragma once
// Puts the program's own services into the hooks of the transmission: the outgoing
// package, the choice of medium and modem, the dial-up connection and the processing of
// the bank's answer with the importers of the bank's tables. Called once at start.
namespace klient::transmisja {

void UstawUslugiSesji();

} // namespace klient::transmisja
