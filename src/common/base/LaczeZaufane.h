#pragma once
// A link in a folder that other users may write in is trusted only where nobody else could
// have put it at its name: where the folder is writable by the user alone (or by root), or
// where the folder is sticky and the link is the user's own or the folder owner's, the rule
// the kernel keeps for such folders. In a folder a group may write without the sticky bit
// every member may move every entry, the user's own links included, so no link there is
// trusted, whoever made it.
#include <QString>

#include <sys/stat.h>

namespace klient {

// Whether the link `lacze` (as lstat saw it) in the folder `folder` (as stat saw it) is trusted.
bool LaczeZaufane(const struct stat& lacze, const struct stat& folder);

// Whether `sciezka` is a link that is trusted in its folder; false for anything else.
bool LaczeZaufane(const QString& sciezka);

// A link is named to the operator with its owner: the user's name, or his number where the
// system knows no name.
QString WlascicielPliku(uid_t wlasciciel);

} // namespace klient
