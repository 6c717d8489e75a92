/*
 * Lets signing go ahead without a word when TypAutoryzacji is above 0, and otherwise shows a
 * message before refusing.
 */
#include "authorization/BrakAutoryzacji.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"

namespace klient::autoryzacja {

bool AutoryzacjaWlaczona() {
    if (G().TypAutoryzacji > 0) return true;
    MsgBox(QStringLiteral("Program ma zapisany w nagłówku parametr\nBRAK AUTORYZACJI"), Przyciski::OK, Ikona::Informacja);
    return false;
}

} // namespace klient::autoryzacja
