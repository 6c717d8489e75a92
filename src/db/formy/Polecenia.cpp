/*
 * Runs the two menu commands behind a check of right 1: a refusal returns Nic, while a permitted
 * command returns Odnow, even when the reduction dialog was closed without deleting anything.
 */
#include "db/formy/Polecenia.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Kursor.h"
#include "common/formy/Modalne.h"
#include "db/Kopie.h"
#include "db/formy/frmRedukcja.h"

namespace klient::db {

formy::PoPoleceniu mnuRedukcja(QWidget& okno) {
    if (!Mamprawo(1, true)) return formy::PoPoleceniu::Nic;
    // Shown while the dialog is being built; its constructor sets the normal cursor again.
    Klepsydra();
    {
        frmRedukcja f(DoDziennikaFn(), &okno);
        formy::PokazModalnie(f);
        KursorNormalny();
    }
    return formy::PoPoleceniu::Odnow;
}

formy::PoPoleceniu mnuKompakt(QWidget&) {
    if (!Mamprawo(1, true)) return formy::PoPoleceniu::Nic;
    kompaktowanie(true, DoDziennikaFn());
    return formy::PoPoleceniu::Odnow;
}

} // namespace klient::db
