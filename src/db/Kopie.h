#pragma once
// The database file as a whole: the rotating daily copies and compaction.
//
// Both work on the closed file: they close the shared connection (and every result
// set of the environment) first and open the connection again afterwards. The daily
// copy is the file page for page, read under a read transaction (so other terminals
// cannot change it meanwhile); a compacted file is written by SQLCipher's export. Both
// are under the same key, so every copy opens exactly like the live database. Nothing
// is ever replaced by a half-written file: a copy or a compacted file is written in a
// work folder of the user's own beside its place (FolderRoboczy.h), flushed, checked, and
// put in place with one rename from that folder, where nobody else can change a name; a
// slot keeps its previous copy until then, and the live file is never missing. The engine
// reaches the work file through the folder's descriptor and opens it only while that name
// holds the file made there (PlikRoboczy.h): whatever another user puts at the work
// folder's name, nothing is written outside the folder.
#include "db/Migracja.h"

#include <QString>
#include <functional>

namespace klient::db {

// Reads a setting with a default, storing the default when `wymus` (the settings store).
using CzytajParametrFn = std::function<QString(const QString& klucz, const QString& domyslna, bool wymus)>;

// The daily copy into slot G().NumerKopii (1..9) of the folder G().KatalogKopii, at
// most once a day: none when the database was last modified today. After a good copy
// the slot moves on (9 is followed by 1) and is stored as "Numer kopii", and the error
// log records the copy. A failure is reported ("Nieudany backup bazy do pliku ...");
// the start-up goes on.
void KopiaBazy(const CzytajParametrFn& czytajParametr);

// Writes a compacted copy of the closed database `zrodlo` to `cel` under the same key
// (with pages of the size new databases get).
// True when it ran to its end. Refuses while the shared connection is open, and when
// `cel` exists and cannot be removed; failures are told to the user.
bool RunKompaktuj(const QString& zrodlo, const QString& cel);

// Compacts the live database in place (`pytaj`: ask first, as the menu command does).
// The database as it was stays in the program directory as tqklien0.mdb (made through
// the database's descriptor); the journal gets "Kompaktowanie bazy danych". The
// compacted file (tqklienX.mdb in the work folder beside the database) takes the
// database's mode and group on its descriptor and the database's place with one rename;
// taken away at once by another user, it is put there again. Until that rename the
// database's name stays as it was; a failure from then on tells where the database as it
// was lies (tqklien0.mdb). The shared connection is open again afterwards. A
// tqklien0.mdb that cannot be removed is a failure reported through the error handler
// ("Modyfikacje kompaktowanie") and logged.
void kompaktowanie(bool pytaj, const DoDziennikaFn& doDziennika);

// The work folders of daily copies, compactions and first starts that a kill left behind
// (each may hold a whole copy of the database): removed from the database's folder and the
// folder of copies once no program holds them (FolderRoboczy::usunPozostawione).
void UsunPozostawioneFolderyRobocze();

// For tests: replaces the rename that puts the compacted file in place of the
// database (true: done). nullptr restores rename(2).
void ustawZamianePlikow(std::function<bool(const QString& z, const QString& na)> zamiana);

} // namespace klient::db
