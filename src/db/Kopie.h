#pragma once
// The database file as a whole: the rotating daily copies and compaction.
//
// Both work on the closed file: they close the shared connection (and every result
// set of the environment) first and open the connection again afterwards. The daily
// copy is the file page for page, read under a read transaction (so other terminals
// cannot change it meanwhile); a compacted file is written by SQLCipher's export. Both
// are under the same key, so every copy opens exactly like the live database. Nothing
// is ever replaced by a half-written file: a copy or a compacted file is written beside
// its place (name + ".nowa"), flushed, checked, and put in place with one rename; a slot
// keeps its previous copy until then, and the live file is never missing. The work file
// is made anew (PlikRoboczy.h): a link or a file another user put in its place is
// neither followed nor overwritten, only the file made here is set up and renamed into
// place (checked just before the rename), and the step fails naming the file.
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
// The database as it was stays in the program directory as tqklien0.mdb; the journal
// gets "Kompaktowanie bazy danych". The compacted file takes the database's mode and
// group on the file made, never through its name; anything put at its name in its stead
// is a failure naming it, and the database stays the file it was. The shared connection is open again afterwards.
// A work file (tqklien0.mdb, tqklienX.mdb) that cannot be removed is a failure reported
// through the error handler ("Modyfikacje kompaktowanie") and logged.
void kompaktowanie(bool pytaj, const DoDziennikaFn& doDziennika);

// For tests: replaces the rename that puts the compacted file in place of the
// database (true: done). nullptr restores rename(2).
void ustawZamianePlikow(std::function<bool(const QString& z, const QString& na)> zamiana);

} // namespace klient::db
