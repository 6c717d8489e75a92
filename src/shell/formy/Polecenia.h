#pragma once
// The shell's commands on the main window's menus: the bank directory and the change
// journal, the settings dialog, the requests switched by a question, and help.
#include "common/formy/Polecenie.h"

namespace klient::shell {

formy::PoPoleceniu mnuBazaBankow(QWidget& okno);    // right 2: the bank directory
formy::PoPoleceniu mnuDziennik(QWidget& okno);      // right 10: the change journal
formy::PoPoleceniu mnuToolsOptions(QWidget& okno);  // right 4: the settings, read again afterwards

// The requests for the next transmission that a question switches.
formy::PoPoleceniu mnuKursy(QWidget& okno);
formy::PoPoleceniu mnuGielda(QWidget& okno);
formy::PoPoleceniu mnuPobierzBazeBankow(QWidget& okno);

// Help: the manual (tqklient.pdf among the program's files, see PlikProgramu), search, version notes, About.
formy::PoPoleceniu mnuHelpContents(QWidget& okno);
formy::PoPoleceniu mnuHelpSearchForHelpOn(QWidget& okno);
formy::PoPoleceniu mnuWersje(QWidget& okno);
formy::PoPoleceniu mnuHelpAbout(QWidget& okno);

} // namespace klient::shell
