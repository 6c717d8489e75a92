#pragma once
// The engine opens its files by name: the database, the files it attaches and its journal
// beside each (`<file>-journal`). They lie in a folder that other users of the group may
// write in, so anything may be put at such a name while the program works. Where a
// database's name is a link the engine opens the file it names (by that file's own name);
// its open follows a link at a journal's name, and it sets the mode of an empty journal
// it opens to the database's: a link there would have a user's private file written and
// opened to the group.
//
// The program's own open takes the engine's place (once, before the first connection):
// - a name the engine may make (opened with O_CREAT) is never reached through a link;
// - a journal is opened only where its name holds a regular file itself (a link, a pipe
//   or a device there fails the open, as the engine's retry for reading does);
// - a work file made by the program (PlikRoboczy) is looked at and opened only while its
//   name holds that very file (same device and inode), never through a link, and never
//   made again once taken away; names are compared absolute and cleaned, a relative one
//   after the current folder at the time of the call;
// - the engine removes only journals and files it made itself (its temporary files): a
//   journal put beside the database naming another file as its master journal does not
//   have that file removed.
// Anything else (an existing database, whose name may be a link set up on purpose) opens
// as the engine opens it.
#include <QString>

#include <sys/types.h>

namespace klient::db {

// Puts the program's open, lstat and unlink in the engine's place; false when the engine does not let it.
bool ChronPlikiSilnika();

// While registered, the engine opens `sciezka` only where it holds the file (urzadzenie,
// wezel). A relative name is taken after the current folder at the time of each call.
void ZastrzezPlikSilnika(const QString& sciezka, dev_t urzadzenie, ino_t wezel);
void ZwolnijPlikSilnika(const QString& sciezka);

// Whether the engine was refused a link at `sciezka` (one another user could have put
// there) since the last call; `wlasciciel` gets the link's owner. The refusal is forgotten.
bool OdmowionoDowiazania(const QString& sciezka, uid_t* wlasciciel);

// The name under which the engine reaches `nazwa` in the folder held open as `folder`,
// whatever becomes of the folder's own name meanwhile: through the descriptor
// (/proc/self/fd/<n>/<nazwa>); the engine opens the journal beside it the same way. Empty
// where the system gives no such names.
QString SciezkaPrzezDeskryptor(int folder, const QString& nazwa);

// A path as the operator knows it: one given to the engine through a folder's descriptor
// names the folder where it lies now.
QString NazwaDlaOperatora(const QString& sciezka);

} // namespace klient::db
