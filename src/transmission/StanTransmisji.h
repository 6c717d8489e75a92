#pragma once
// The program-wide values of one launch of the transmission command that the package
// side keeps: the outgoing folder is already prepared, and the medium chosen. The main
// window's transmission command clears them at its start (resetStanuTransmisji).
namespace klient::transmisja {

struct StanTransmisji {
    bool DanePrzygotowane = false;   // `wy` was prepared in this launch
    bool PolaczTcp = false;          // the session goes over TCP (true) or the modem (false)
};

StanTransmisji& Stan();
void resetStanuTransmisji();

} // namespace klient::transmisja
