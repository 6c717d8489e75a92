#pragma once
// The transfers' commands on the main window's menus: the transfer list in its queue
// view ("&Przelewy") and its archive views, with the windows the list opens.
#include "common/formy/Polecenie.h"
#include "transfers/OknaListy.h"

namespace klient::przelewy {

formy::PoPoleceniu mnuPrzelewy(QWidget& okno);               // the queue prepared for sending
formy::PoPoleceniu mnuPrzelewyWszystkie(QWidget& okno);      // archive: all
formy::PoPoleceniu mnuPrzelewyZrealizowane(QWidget& okno);   // archive: realized
formy::PoPoleceniu mnuPrzelewyOdrzucone(QWidget& okno);      // archive: rejected
formy::PoPoleceniu mnuPrzelewywRealizacji(QWidget& okno);    // archive: in realization

// The windows of the list: the small dialogs of the toolkit, the kind and default-title
// dialogs, the editors of this folder, and the windows of other subsystems (choosers of
// operators, accounts and counterparties, the signing dialog) as the program installed
// them (OknaInnychCzesci.h).
OknaListy OknaListyPrzelewow(QWidget* rodzic);

} // namespace klient::przelewy
