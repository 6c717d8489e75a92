#pragma once
// Files in a folder that other users may write in (the database's folder shared by a
// group, a shared folder of copies): any of them may put a link, a folder or a file of
// their own where the program expects its file. Such a file is opened without following
// a link in its last part, only a regular file is used, and the mode (and group) is set
// only on a file made here, never on one found there.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <sys/types.h>

namespace klient {

// What OtworzPlikWspolny does when the file is missing, or there.
enum class TworzeniePliku {
    Nie,         // a missing file is a failure (ENOENT)
    GdyBrak,     // a missing file is made
    TylkoNowy,   // the file is made here; anything of that name already there is a failure (EEXIST)
};

// errno of a name that holds no regular file (a link, a folder, a pipe, a device).
inline constexpr int NieZwyklyPlik = EINVAL;

// How many times a file made and removed again by others meanwhile is looked for before
// its opening fails (ENOENT).
inline constexpr int PrzejsciaPlikuWspolnego = 100;

// Opens `sciezka` for `dostep` (O_RDONLY, O_WRONLY or O_RDWR; closed on exec). A file made
// here gets `tryb` whatever the umask and, when `grupa` is not -1, that group (where the
// user belongs to it); `utworzony` tells whether it was made. -1 and errno on failure:
// NieZwyklyPlik for anything but a regular file (nothing it points at is opened).
int OtworzPlikWspolny(const QByteArray& sciezka, int dostep, TworzeniePliku tworzenie, mode_t tryb,
                      gid_t grupa = static_cast<gid_t>(-1), bool* utworzony = nullptr);

// `sciezka` with the links on its way and at its last part followed while they are trusted
// (DowiazanieZaufane, SciezkaZaufana.h); a link that is not ends it. `sciezka` itself when
// the path cannot be walked.
QString PoZaufanychDowiazaniach(const QString& sciezka);

// Opens a file for reading: one the operator chose, one in a folder others may write, one of
// the program's own. The path is walked from descriptors (ZnajdzMiejsce), a link followed
// only where trusted, no pipe waited for, nothing but a regular file used. -1 and errno on
// failure: ELOOP for a link not trusted (`obce`, when given, gets its path), EISDIR for a
// folder, NieZwyklyPlik for a pipe, a device or a socket, ENOENT ...
int OtworzDoOdczytu(const QString& sciezka, QString* obce = nullptr);

// What the user is told when the file `sciezka` could not be opened with errno `blad`,
// and what to change: a name that holds no regular file is to be removed, a file without
// the rights is to be given them (the group of `wzorGrupy`, the database, where known),
// a folder in which the file cannot be made is to be opened to its users. A file that
// must not be removed (a journal holding a write to roll back) is only to be given the
// rights (`wolnoUsunac` false).
QString OpisBleduPlikuWspolnego(const QString& sciezka, int blad, const QString& wzorGrupy = QString(),
                                bool wolnoUsunac = true);

} // namespace klient
