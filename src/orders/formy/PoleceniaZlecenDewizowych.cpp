/*
 * Runs the menu commands of the currency orders by passing a function that opens the list to the
 * view helpers, which decide whether and over which orders to call it.
 */
#include "common/base/Kursor.h"
#include "orders/formy/Polecenia.h"
#include "orders/formy/frmListaZlecen.h"
#include "transfers/WidokiList.h"

namespace klient::zlecenia {

namespace {

formy::PoPoleceniu archiwum(QWidget& okno, int rodzaj) {
    przelewy::PokazZleceniaArchiwalne(rodzaj, [&okno] { PokazListeZlecen(&okno); });
    KursorNormalny();
    return formy::PoPoleceniu::Nic;
}

} // namespace

formy::PoPoleceniu mnuZlecenia(QWidget& okno) {
    // Odnow is answered only when the list was really shown; otherwise the main window gets Nic.
    const bool pokazana = przelewy::PokazZleceniaDoWyslania([&okno] { PokazListeZlecen(&okno); });
    KursorNormalny();
    return pokazana ? formy::PoPoleceniu::Odnow : formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuZleceniaWszystkie(QWidget& okno) { return archiwum(okno, 1); }
formy::PoPoleceniu mnuZleceniaZrealizowane(QWidget& okno) { return archiwum(okno, 2); }
formy::PoPoleceniu mnuZleceniaOdrzucone(QWidget& okno) { return archiwum(okno, 3); }

} // namespace klient::zlecenia
