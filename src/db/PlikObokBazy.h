#pragma once
// The files that the terminals of one database share beside it (the numbering turns, the
// transmission lock): opened without following a symbolic link and used only when they
// are regular files; a file made here gets the mode asked for (the umask may not take
// bits away from it), an existing one keeps its own.
#include <QString>

#include <sys/types.h>

namespace klient::db {

// Opens `sciezka` for reading and writing, making it with `tryb` when `utworz` says so and
// it is missing. The descriptor, or -1 with errno set (ENOENT: missing and not made;
// EINVAL: not a regular file).
int OtworzPlikObokBazy(const QString& sciezka, mode_t tryb, bool utworz = true);

// The mode of a file beside the database `sciezkaBazy`, open to whoever may open the
// database: the database's own access, and the group's where the group may write in the
// database's folder (a database shared by a group, before it is made or opened to it).
mode_t TrybObokBazy(const QString& sciezkaBazy);

} // namespace klient::db
