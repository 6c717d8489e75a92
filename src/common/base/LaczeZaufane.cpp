/*
 * Judges a link by two records: lstat() describes the link itself, stat() the folder that holds
 * it. A name that cannot be looked up counts as not trusted.
 */
#include "common/base/LaczeZaufane.h"

#include "common/base/SciezkaZaufana.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace klient {

bool LaczeZaufane(const struct stat& lacze, const struct stat& folder) {
    return S_ISLNK(lacze.st_mode) && S_ISDIR(folder.st_mode) && DowiazanieZaufane(folder, lacze);
}

bool LaczeZaufane(const QString& sciezka) {
    struct stat lacze {}, folder {};
    const QByteArray nazwa = QFile::encodeName(sciezka);
    if (::lstat(nazwa.constData(), &lacze) != 0 || !S_ISLNK(lacze.st_mode)) return false;
    // Where the link is trusted nobody else can move it, so the two looks see one link.
    return ::stat(QFile::encodeName(QFileInfo(sciezka).absolutePath()).constData(), &folder) == 0
        && LaczeZaufane(lacze, folder);
}

QString WlascicielPliku(uid_t wlasciciel) {
    struct passwd p {};
    struct passwd* wynik = nullptr;
    char bufor[4096];
    // getpwuid_r() returns 0 with a null wynik for an unknown user, so both are checked; an entry
    // too long for bufor also ends in the number.
    if (::getpwuid_r(wlasciciel, &p, bufor, sizeof bufor, &wynik) == 0 && wynik) return QString::fromLocal8Bit(p.pw_name);
    return QString::number(wlasciciel);
}

} // namespace klient
