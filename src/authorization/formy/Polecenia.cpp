/*
 * Runs two of the main window's commands, each inside an hourglass; the operator list needs right
 * 1 and answers Odnow, the password change answers Nic.
 */
#include "authorization/formy/Polecenia.h"

#include "authorization/formy/frmListaOperatorow.h"
#include "authorization/formy/frmZmianaHaslaOperatora.h"
#include "common/Uprawnienia.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "common/formy/Modalne.h"

namespace klient::autoryzacja {

formy::PoPoleceniu mnuDatafrmLista_operatorow(QWidget& okno) {
    // Inside the lambda the new dialog is also called okno and hides the parameter, so the
    // parent's address is taken here.
    QWidget* rodzic = &okno;
    if (!Mamprawo(1, true)) return formy::PoPoleceniu::Nic;
    Klepsydra();
    zObsluga(QStringLiteral("Lista użytkowników programu"), [&] {
        frmListaOperatorow okno(db::Env().dbBaza(), rodzic);
        formy::PokazModalnie(okno);
    });
    KursorNormalny();
    return formy::PoPoleceniu::Odnow;
}

formy::PoPoleceniu mnuZmianaHasla(QWidget& okno) {
    Klepsydra();
    ZmianaHaslaOperatora(&okno);
    KursorNormalny();
    return formy::PoPoleceniu::Nic;
}

} // namespace klient::autoryzacja
