/*
 * Holds the one Globalne object, built on first use; a reset assigns defaults into it, so
 * references stay valid.
 */
#include "common/base/Globalne.h"

namespace klient {

Globalne& G() {
    static Globalne g;
    return g;
}

void resetGlobalne() { G() = Globalne{}; }

} // namespace klient
