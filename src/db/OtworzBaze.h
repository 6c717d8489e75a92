#pragma once
// Making the local database ready at start: the work folders, the file `tqklient.mdb`
// (created when absent), the two repairs an older file may need, and the migration to
// the current schema.
#include "db/Migracja.h"

#include <QByteArray>
#include <QString>

namespace klient::db {

// The database file in KatalogBazy.
QString SciezkaBazy();

// The work folders in which a first start makes the database beside its place:
// `tqklient.nowa.` and six characters (FolderRoboczy.h).
inline constexpr const char* FolderNowejBazy = "tqklient.nowa";

// The key of the database and of its copies: the installation setting "HasloBazy".
// It stays in memory only; it never goes into a text that is kept, logged or shown.
QByteArray KluczBazy();

enum class WynikOtwarcia {
    Gotowa,   // the database is open as the shared connection and at the current version
    Koniec,   // the user has been told why; the start-up ends the program
};

// Makes the six work folders under KatalogProgramu, creates the database when it is
// absent, repairs and migrates it, and names it to the shared connection (which is left
// open). G().PolaczenieBazy receives the path of the file, never the key. Anything but a
// regular file at the engine's journal beside the database (a link, a folder, a pipe)
// refuses the start, naming it; so does a work file of a new database that cannot be made
// or was replaced while it was written.
//
// `katalogZLiniiPolecen`: the database directory was named on the command line. Then,
// or when the directory holds copies of a database (tqklien1.mdb ... tqklien9.mdb), a
// missing file is not silently replaced: the user is asked before an empty database is
// made, and No ends the program.
WynikOtwarcia OtworzBaze(const DoDziennikaFn& doDziennika, bool katalogZLiniiPolecen = false);

// With the setting "Usuń przecinek" on, every "," of the text becomes "."; otherwise
// the text comes back unchanged.
QString Kropka(const QString& tekst);

} // namespace klient::db
