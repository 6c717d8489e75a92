#pragma once
// The start-up procedure Main: program-wide values, edition, splash, the program and
// database directories, host identity, opening (creating, migrating) the database,
// the rows of a first start, settings, the daily copy and the automatic reduction,
// the shared connection, login, a newly received updater file, and the main window.
#include <QString>

namespace klient::shell {

class frmMain;

// The data directory of this installation (the program directory of the program):
// the folder named by KLIENT_HOME, else $XDG_DATA_HOME/klient (~/.local/share/klient).
QString KatalogDanych();

// A directory as the program keeps it: cleaned, without a closing separator; the root
// of the file system stays "/".
QString RegulaKorzenia(const QString& katalog);

// The start-up. `argument`: the whole command-line text after the program's name; when
// not empty it names the database directory. True when the main window is shown and
// the program goes on; false when the program is to end now (the opening of the
// database ended it, the first start was not completed, nobody logged in).
bool Main(const QString& argument);

// The one main window that Main created (nullptr before, and after it is deleted).
frmMain* GlowneOkno();
// Deletes the main window (the program's end; tests).
void UsunGlowneOkno();

} // namespace klient::shell
