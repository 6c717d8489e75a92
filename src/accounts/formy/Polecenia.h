#pragma once
// The commands of the account windows that others start: the main window's "Rachunki"
// and the history export with its dialogs.
#include "common/formy/Polecenie.h"

#include <QtGlobal>

class QWidget;

namespace klient::rachunki {

// "&Rachunki" of the main window: the operator's account list when he holds right 5.
formy::PoPoleceniu mnuRachunki(QWidget& okno);

// The history export of one account (its internal number) or of every listed account
// (WszystkieRachunki): asks the range and the folder, writes headers.txt and lines.txt.
void EksportujHistorie(QWidget* rodzic, qint64 nrRach);

// The window to open the history of the current account of rsdatRachunki: the last 92
// days up to today.
void PokazHistorie(QWidget* rodzic);

} // namespace klient::rachunki
