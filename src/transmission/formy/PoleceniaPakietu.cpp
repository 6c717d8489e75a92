/*
 * Connects menu commands to the windows of the archive, the statement requests and the extra
 * files. The return value tells the caller whether to refresh: the archive command asks for none,
 * the other two ask for it only if their window was shown.
 */
#include "transmission/formy/PoleceniaPakietu.h"

#include "common/base/Kursor.h"
#include "orders/formy/frmListaZlecen.h"
#include "shell/Zadania.h"
#include "transfers/formy/Polecenia.h"
#include "transfers/formy/frmListaPrzelewow.h"
#include "transmission/formy/frmPliki.h"
#include "transmission/formy/frmSkryptWyciagi.h"
#include "transmission/formy/frmTransmisjeArchiwalne.h"

namespace klient::transmisja {

// The archive window opens the other lists through these callbacks. They hold `okno` by reference,
// so the main window must outlive them.
formy::PoPoleceniu mnuEdycjaTransmisji(QWidget& okno) {
    OknaArchiwum okna;
    okna.listaPrzelewow = [&okno] { przelewy::PokazListePrzelewow(&okno, przelewy::OknaListyPrzelewow(&okno)); };
    okna.pliki = [&okno] { PokazPliki(&okno); };
    okna.listaZlecen = [&okno] { zlecenia::PokazListeZlecen(&okno); };
    PokazTransmisjeArchiwalne(&okno, std::move(okna));
    return formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuWyciagi(QWidget& okno) {
    const bool pokazane = ZadanieWyciagowZOknem(&okno);
    KursorNormalny();
    return pokazane ? formy::PoPoleceniu::Odnow : formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuPliki(QWidget& okno) {
    const bool pokazane = shell::WybierzPliki([&okno] { PokazPliki(&okno); });
    // The cursor is reset whether or not the window was shown.
    KursorNormalny();
    return pokazane ? formy::PoPoleceniu::Odnow : formy::PoPoleceniu::Nic;
}

} // namespace klient::transmisja
