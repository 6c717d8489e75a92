/*
 * Holds one transmission state, created on first use and reset by assignment.
 */
#include "transmission/StanTransmisji.h"

namespace klient::transmisja {

StanTransmisji& Stan() {
    static StanTransmisji s;
    return s;
}

void resetStanuTransmisji() { Stan() = StanTransmisji{}; }

} // namespace klient::transmisja
