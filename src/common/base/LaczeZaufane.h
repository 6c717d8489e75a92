#pragma once
// The trust rule of links (DowiazanieZaufane, SciezkaZaufana.h) for a name looked at alone,
// and the owner of a link as the operator is told it.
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
