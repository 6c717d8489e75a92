/*
 * Opens the operator list and the password change from the main window. The test of right 1 stands
 * before Klepsydra(), so a refusal returns with the cursor untouched and needs no
 * KursorNormalny().
 */
#include "authorization/Polecenia.h"

#include "authorization/frmListaOperatorow.h"
#include "authorization/frmZmianaHaslaOperatora.h"
#include "common/Uprawnienia.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "shell/dialogi/Modalne.h"

namespace klient::autoryzacja {

void mnuDatafrmLista_operatorow(QWidget* rodzic) {
    if (!Mamprawo(1, true)) return;
    Klepsydra();
    zObsluga(QStringLiteral("Lista użytkowników programu"), [&] {
        frmListaOperatorow okno(db::Env().dbBaza(), rodzic);
        PokazModalnie(okno);
    });
    KursorNormalny();
}

void mnuZmianaHasla(QWidget* rodzic) {
    Klepsydra();
    ZmianaHaslaOperatora(rodzic);
    KursorNormalny();
}

} // namespace klient::autoryzacja
