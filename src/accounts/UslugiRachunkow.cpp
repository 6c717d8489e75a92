/*
 * Holds the one set of service functions, created on first use.
 */
#include "accounts/UslugiRachunkow.h"

namespace klient::rachunki {

UslugiRachunkow& Uslugi() {
    static UslugiRachunkow u;
    return u;
}

} // namespace klient::rachunki
