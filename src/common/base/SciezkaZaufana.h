#pragma once
// A path walked a part at a time from descriptors, so that a folder of it that other users
// may write (a folder shared by a group) cannot lead the program elsewhere: a link met on
// the way, or at the last part, is followed only where nobody but the user (or root) could
// have put it at that name.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace klient {

// Whether a link whose own status is `dowiazanie`, found in the folder whose status is
// `folder`, is followed: the folder is the user's own or root's, and either written by the
// user alone (without the group's or others' right to write), or sticky with the link the
// user's own or the folder owner's. In a folder that others may write without the sticky
// bit any of them may move any link there, the user's own too; in another user's folder,
// sticky or not, its owner may: such a link is another user's as far as the program can
// tell.
bool DowiazanieZaufane(const struct stat& folder, const struct stat& dowiazanie);

// Where a path leads: its last part's folder held open and the name in it.
struct MiejsceSciezki {
    int katalog = -1;   // opened with the flags asked for (O_DIRECTORY added); -1 on failure
    QByteArray nazwa;   // the last part's name in it
    QString sciezka;    // the path of the place (links followed), for messages
    QString obce;       // the link that was not followed, when one was met (at the last part, or on the way)
};

// Walks `sciezka` from the root a part at a time, links followed only where trusted
// (DowiazanieZaufane). `zaOstatnim`: a trusted link at the last part is followed too (the
// file it names is the place); otherwise the last part is taken as it stands. A link not
// trusted at the last part ends the walk there (the place is the link's name; `obce` names
// it). On the way it fails: katalog -1, errno ELOOP (`obce` naming the link; also for too
// many links), ENOTDIR, ENOENT, EACCES ...
MiejsceSciezki ZnajdzMiejsce(const QString& sciezka, bool zaOstatnim, int flagi);

// The folder `sciezka` opened (`flagi` with O_DIRECTORY) by the walk above, a trusted link
// at its last part followed. -1 and errno on failure.
int OtworzFolderZaufany(const QString& sciezka, int flagi);

} // namespace klient
