#pragma once
// The main window's commands of the orders.
#include "common/formy/Polecenie.h"

class QWidget;

namespace klient::zlecenia {

formy::PoPoleceniu mnuZlecenia(QWidget& okno);                // currency orders prepared for sending
formy::PoPoleceniu mnuZleceniaWszystkie(QWidget& okno);       // archive: all currency orders
formy::PoPoleceniu mnuZleceniaZrealizowane(QWidget& okno);    // archive: realized
formy::PoPoleceniu mnuZleceniaOdrzucone(QWidget& okno);       // archive: rejected
// "&Podsumowanie prowizji": the commission summary.
formy::PoPoleceniu mnuProwizja(QWidget& okno);

} // namespace klient::zlecenia
