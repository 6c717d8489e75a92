/*
 * Resolves a path one part at a time with openat on held descriptors, so each step starts from the
 * folder actually reached and not from a path looked up again. ZnajdzMiejsce keeps a queue of
 * parts still to walk and a list of those walked; a followed link puts its target's parts at the
 * front of the queue. DowiazanieZaufane judges each link by the status of its folder and its own.
 * The caller closes the descriptor it gets back.
 */
#include "common/base/SciezkaZaufana.h"

#include "common/base/PunktPrzerwania.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace klient {

bool DowiazanieZaufane(const struct stat& folder, const struct stat& dowiazanie) {
    const uid_t ja = ::geteuid();
    // The owner of a folder may put or move any link in it, the sticky bit notwithstanding.
    if (folder.st_uid != ja && folder.st_uid != 0) return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    // In a sticky folder of root's with mode 1777, a link of the user's own or of root's passes,
    // and a third user's does not.
    return (folder.st_mode & S_ISVTX) != 0 && (dowiazanie.st_uid == ja || dowiazanie.st_uid == folder.st_uid);
}

namespace {

constexpr int NajwiecejDowiazan = 40;

QString sciezkaCzesci(const QStringList& droga) { return QLatin1Char('/') + droga.join(QLatin1Char('/')); }

} // namespace

MiejsceSciezki ZnajdzMiejsce(const QString& sciezka, bool zaOstatnim, int flagi) {
    MiejsceSciezki m;
    QStringList czesci = QDir::cleanPath(QFileInfo(sciezka).absoluteFilePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList droga;   // the folders walked to, as they are named (no link among them)
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int linki = 0;
    const auto niepowodzenie = [&](int e) {
        if (fd >= 0) ::close(fd);
        m.katalog = -1;
        errno = e;
        return m;
    };
    // Stays "." when the walk ends on a folder already entered: the root itself, or a target
    // ending in "." or "..".
    QByteArray nazwa(".");
    while (fd >= 0 && !czesci.isEmpty()) {
        const QString czesc = czesci.takeFirst();
        const QByteArray n = QFile::encodeName(czesc);
        const bool ostatnia = czesci.isEmpty() && czesc != QLatin1String(".") && czesc != QLatin1String("..");
        punktPrzerwania("sciezka-czesc");
        // O_PATH with O_NOFOLLOW opens a link itself, so the status and the target read below
        // belong to the same object even if the name is changed meanwhile.
        const int nastepny = ::openat(fd, n.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat s {};
        if (nastepny < 0 || ::fstat(nastepny, &s) != 0) {
            const int e = errno;
            if (nastepny >= 0) ::close(nastepny);
            // The last part need not be there (a file to be made).
            if (ostatnia && e == ENOENT) {
                nazwa = n;
                droga << czesc;
                break;
            }
            return niepowodzenie(e);
        }
        if (S_ISLNK(s.st_mode)) {
            struct stat f {};
            const bool zaufane = ::fstat(fd, &f) == 0 && DowiazanieZaufane(f, s);
            if (ostatnia && (!zaOstatnim || !zaufane)) {
                ::close(nastepny);
                if (!zaufane) m.obce = sciezkaCzesci(droga + QStringList{czesc});
                nazwa = n;
                droga << czesc;
                break;
            }
            // The target is read from the link examined (its descriptor), not by its name again.
            QByteArray cel(4096, '\0');
            const ssize_t r = ::readlinkat(nastepny, "", cel.data(), static_cast<size_t>(cel.size()));
            ::close(nastepny);
            if (!zaufane) m.obce = sciezkaCzesci(droga + QStringList{czesc});
            // The 41st followed link fails, which also ends a cycle. A target that fills the whole
            // buffer may have been cut short, so it is refused too.
            if (!zaufane || ++linki > NajwiecejDowiazan || r <= 0 || r >= cel.size()) return niepowodzenie(ELOOP);
            cel.truncate(r);
            const QString dokad = QFile::decodeName(cel);
            // For /a/l/b with l leading to ../c the queue becomes "..", "c", "b", and the walk
            // ends at /c/b. A relative target goes on from fd, which still is the link's folder.
            czesci = dokad.split(QLatin1Char('/'), Qt::SkipEmptyParts) + czesci;
            if (dokad.startsWith(QLatin1Char('/'))) {
                ::close(fd);
                fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                droga.clear();
            }
            continue;
        }
        if (ostatnia) {
            ::close(nastepny);
            nazwa = n;
            droga << czesc;
            break;
        }
        if (!S_ISDIR(s.st_mode)) {
            ::close(nastepny);
            return niepowodzenie(ENOTDIR);
        }
        ::close(fd);
        fd = nastepny;
        // The descriptor has already moved to the real parent, so the path text drops its last
        // folder to match. At the root both stay where they are.
        if (czesc == QLatin1String("..")) {
            if (!droga.isEmpty()) droga.removeLast();
        } else if (czesc != QLatin1String(".")) {
            droga << czesc;
        }
    }
    if (fd < 0) return niepowodzenie(errno);
    // fd is only an O_PATH handle; opening "." from it gives the same folder with the caller's
    // flags, without using its name again.
    m.katalog = ::openat(fd, ".", flagi | O_DIRECTORY | O_CLOEXEC);
    const int e = errno;
    ::close(fd);
    errno = e;
    m.nazwa = nazwa;
    m.sciezka = sciezkaCzesci(droga);
    return m;
}

int OtworzFolderZaufany(const QString& sciezka, int flagi) {
    // O_PATH is enough, since this folder only serves as the base of the next openat.
    const MiejsceSciezki m = ZnajdzMiejsce(sciezka, true, O_PATH);
    if (m.katalog < 0) return -1;
    // What stands at the last part is to be a folder (a link there not trusted is refused).
    const int folder = ::openat(m.katalog, m.nazwa.constData(), flagi | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int e = errno;
    ::close(m.katalog);
    errno = e;
    return folder;
}

} // namespace klient
