#pragma once
// A work file that takes the place of another file with one rename once it is complete
// (a copy of the database, the compacted database, a new database). It lies in a folder
// that other users may write in, so anything of its name may be put in its place while it
// is written: it is made anew (a link or a file found there is neither followed nor
// overwritten), and only the file made here is set up, put in place or removed.
#include <QString>

#include <sys/types.h>

namespace klient::db {

// Which file was made: the name may come to hold another one.
struct PlikRoboczy {
    dev_t urzadzenie = 0;
    ino_t wezel = 0;
    bool utworzony() const { return wezel != 0; }
};

// Makes `sciezka` anew for its owner alone, open for `dostep` (O_RDONLY, O_WRONLY, O_RDWR),
// and records it in `roboczy`. Anything of that name already there throws BladPliku naming
// the file and what to do.
int UtworzRoboczy(const QString& sciezka, int dostep, PlikRoboczy& roboczy);

// Opens the file made here again (for its mode, after the engine wrote it by name), without
// following a link; another file at the name throws BladPliku naming it.
int OtworzRoboczy(const QString& sciezka, const PlikRoboczy& roboczy);

// The name still holds the file made here, just before it is renamed; otherwise BladPliku
// naming the file.
void SprawdzRoboczy(const QString& sciezka, const PlikRoboczy& roboczy);

// Removes the name only where it still holds the file made here: what another user put
// there stays theirs.
void UsunRoboczy(const QString& sciezka, const PlikRoboczy& roboczy);

} // namespace klient::db
