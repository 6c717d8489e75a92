#include "db/PlikObokBazy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {

int OtworzPlikObokBazy(const QString& sciezka, mode_t tryb, bool utworz) {
    const QByteArray p = QFile::encodeName(sciezka);
    constexpr int Flagi = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int plik = ::open(p.constData(), Flagi);
    if (plik < 0 && errno == ENOENT && utworz) {
        plik = ::open(p.constData(), Flagi | O_CREAT | O_EXCL, tryb);
        if (plik >= 0) ::fchmod(plik, tryb);   // the umask may have taken bits away
        else if (errno == EEXIST) plik = ::open(p.constData(), Flagi);
    }
    if (plik < 0) return -1;
    struct stat s {};
    if (::fstat(plik, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(plik);
        errno = EINVAL;
        return -1;
    }
    return plik;
}

mode_t TrybObokBazy(const QString& sciezkaBazy) {
    mode_t tryb = 0600;
    struct stat s {};
    if (::stat(QFile::encodeName(sciezkaBazy).constData(), &s) == 0) tryb |= s.st_mode & 0066;
    const QByteArray katalog = QFile::encodeName(QFileInfo(sciezkaBazy).absolutePath());
    if (::stat(katalog.constData(), &s) == 0 && (s.st_mode & S_IWGRP)) tryb |= 0060;
    return tryb;
}

} // namespace klient::db
