#include "db/FolderRoboczy.h"

#include "common/base/Bledy.h"
#include "common/base/LaczeZaufane.h"
#include "common/base/PlikWspolny.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/ZapisPliku.h"
#include "db/PlikiSilnika.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {

namespace {

QByteArray nazwaPliku(const QString& nazwa) { return QFile::encodeName(nazwa); }

// The folder open as `fd` is the user's own and for the user alone.
bool wlasnyFolder(int fd) {
    struct stat s {};
    return ::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == ::geteuid() && (s.st_mode & 077) == 0;
}

// Removes everything in the folder open as `fd` (only the program puts anything there:
// its work files and the engine's journals beside them).
void oproznij(int fd) {
    const int kopia = ::dup(fd);
    if (kopia < 0) return;
    DIR* d = ::fdopendir(kopia);
    if (!d) {
        ::close(kopia);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if ((n[0] == '.' && n[1] == 0) || (n[0] == '.' && n[1] == '.' && n[2] == 0)) continue;
        if (::unlinkat(fd, n, 0) != 0 && errno == EISDIR) ::unlinkat(fd, n, AT_REMOVEDIR);
    }
    ::closedir(d);
}

// The lock a folder in use holds: an open-file-description lock on its file `.blokada`,
// opened for writing, which a network file system carries to the other machines as well
// (it does not carry flock on a folder, which cannot be opened for writing).
const char* const Blokada = ".blokada";

bool zablokuj(int plik) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return ::fcntl(plik, F_OFD_SETLK, &l) == 0;
}

// Removes the (emptied) folder open as `fd` under the name `sciezka`, only where that name
// still holds it.
void usunFolder(int fd, const QByteArray& sciezka) {
    struct stat a {}, b {};
    if (::fstat(fd, &a) == 0 && ::lstat(sciezka.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        ::rmdir(sciezka.constData());
}

} // namespace

FolderRoboczy::FolderRoboczy(const QString& katalog, const QString& przedrostek) {
    const QByteArray nazwa = QFile::encodeName(QDir(katalog).filePath(przedrostek + QStringLiteral(".XXXXXX")));
    // Until it holds its lock, another program making such a folder beside the same place
    // (usunPozostawione) takes it for one left by a killed program and removes it: then
    // another one is made.
    for (int proba = 1;; ++proba) {
        QByteArray wzor = nazwa;
        if (!::mkdtemp(wzor.data())) {
            const int e = errno;
            throw BladPliku(e, OpisBleduTworzenia(QFile::decodeName(wzor), e), QStringLiteral("klient"));
        }
        sciezka_ = QFile::decodeName(wzor);
        punktPrzerwania("folder-roboczy-utworzony");
        fd_ = ::open(wzor.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int e = errno;
        punktPrzerwania("folder-roboczy-otwarty");
        // Another user may have swapped the name for a folder of his own before it was opened.
        if (fd_ >= 0 && !wlasnyFolder(fd_)) {
            zwolnij();
            throw BladPliku(EEXIST, OpisBleduPlikuWspolnego(sciezka_, EEXIST), QStringLiteral("klient"));
        }
        if (fd_ >= 0) blokada_ = ::openat(fd_, Blokada, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat s {};
        const bool zablokowany = blokada_ >= 0 && zablokuj(blokada_);
        if (zablokowany && ::fstat(fd_, &s) == 0 && s.st_nlink > 0) return;
        const bool otwarty = fd_ >= 0;
        zwolnij();
        if (proba < 3 && (otwarty || e == ENOENT)) continue;
        throw BladPliku(EEXIST, OpisBleduPlikuWspolnego(sciezka_, EEXIST), QStringLiteral("klient"));
    }
}

void FolderRoboczy::zwolnij() {
    if (blokada_ >= 0) ::close(blokada_);
    if (fd_ >= 0) ::close(fd_);
    blokada_ = fd_ = -1;
}

FolderRoboczy::~FolderRoboczy() {
    if (fd_ < 0) return;
    oproznij(fd_);
    // Its name now, wherever another user may have moved it within its folder.
    char teraz[PATH_MAX];
    const QByteArray lacze = "/proc/self/fd/" + QByteArray::number(fd_);
    const ssize_t n = ::readlink(lacze.constData(), teraz, sizeof teraz - 1);
    const QByteArray nazwa = n > 0 ? QByteArray(teraz, n) : QFile::encodeName(sciezka_);
    if (QFileInfo(QFile::decodeName(nazwa)).absolutePath() == QFileInfo(sciezka_).absolutePath()) usunFolder(fd_, nazwa);
    zwolnij();
}

bool FolderRoboczy::naMiejscu() const {
    struct stat a {}, b {};
    return ::fstat(fd_, &a) == 0 && ::lstat(QFile::encodeName(sciezka_).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

QString FolderRoboczy::sciezka(const QString& nazwa) const { return sciezka_ + QLatin1Char('/') + nazwa; }

QString FolderRoboczy::sciezkaSilnika(const QString& nazwa) const {
    const QString przez = SciezkaPrzezDeskryptor(fd_, nazwa);
    return przez.isEmpty() ? sciezka(nazwa) : przez;
}

QString FolderRoboczy::opisPrzeniesienia() const {
    if (naMiejscu()) return QString();
    struct stat s {};
    const bool cos = ::lstat(QFile::encodeName(sciezka_).constData(), &s) == 0;
    const QString co = !cos                ? QStringLiteral("pod jego nazwą nie ma teraz niczego")
                       : S_ISLNK(s.st_mode) ? QStringLiteral("pod jego nazwą jest teraz dowiązanie użytkownika %1")
                       : S_ISDIR(s.st_mode) ? QStringLiteral("pod jego nazwą jest teraz folder użytkownika %1")
                                            : QStringLiteral("pod jego nazwą jest teraz plik użytkownika %1");
    return QStringLiteral("Folder roboczy %1 został w trakcie pracy przeniesiony przez innego użytkownika (w folderze, "
                          "w którym zapisują też inni użytkownicy); %2. Żaden plik poza tym folderem nie został zapisany.")
        .arg(sciezka_, cos ? co.arg(WlascicielPliku(s.st_uid)) : co);
}

int FolderRoboczy::utworz(const QString& nazwa) const {
    return ::openat(fd_, nazwaPliku(nazwa).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void FolderRoboczy::dowiaz(const QString& nazwa, const QString& nowa) const {
    if (::linkat(fd_, nazwaPliku(nazwa).constData(), fd_, nazwaPliku(nowa).constData(), 0) != 0) {
        const int e = errno;
        throw BladPliku(e, OpisBleduPlikuWspolnego(sciezka(nowa), e), QStringLiteral("klient"));
    }
}

void FolderRoboczy::usun(const QString& nazwa) const { ::unlinkat(fd_, nazwaPliku(nazwa).constData(), 0); }

void FolderRoboczy::przenies(const QString& nazwa, const QString& cel) const {
    const QByteArray c = QFile::encodeName(cel);
    if (::renameat(fd_, nazwaPliku(nazwa).constData(), AT_FDCWD, c.constData()) != 0) {
        const int e = errno;
        throw BladPliku(e, QStringLiteral("Nie można umieścić pliku %1 w miejscu pliku %2: %3")
                               .arg(sciezka(nazwa), cel, PrzyczynaBleduZapisu(e)),
                        QStringLiteral("klient"));
    }
    // The new name survives a crash only once the folder is on the disk.
    const int katalog = ::open(QFile::encodeName(QFileInfo(cel).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int wynik = katalog < 0 ? -1 : ::fsync(katalog);
    const int e = errno;
    if (katalog >= 0) ::close(katalog);
    if (wynik != 0)
        throw BladPliku(e, QStringLiteral("Nie można zapisać na dysk folderu pliku %1: %2").arg(cel, PrzyczynaBleduZapisu(e)),
                        QStringLiteral("klient"));
}

void FolderRoboczy::usunPozostawione(const QString& katalog, const QString& przedrostek) {
    const QByteArray k = QFile::encodeName(katalog);
    DIR* d = ::opendir(k.constData());
    if (!d) return;
    const QByteArray poczatek = QFile::encodeName(przedrostek) + '.';
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n.size() != poczatek.size() + 6 || !n.startsWith(poczatek)) continue;
        const int fd = ::openat(::dirfd(d), n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Only the user's own folder that no program holds (one without its lock is being
        // made, and its maker makes another once it finds it gone, or was left so).
        if (wlasnyFolder(fd)) {
            const int blokada = ::openat(fd, Blokada, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (blokada >= 0 ? zablokuj(blokada) : errno == ENOENT) {
                oproznij(fd);
                usunFolder(fd, k + '/' + n);
            }
            if (blokada >= 0) ::close(blokada);
        }
        ::close(fd);
    }
    ::closedir(d);
}

QString OpisBleduTworzenia(const QString& sciezka, int blad) {
    if (blad == EIO || blad == EROFS)
        return QStringLiteral("Nie można utworzyć pliku %1: %2").arg(sciezka, PrzyczynaBleduZapisu(blad));
    return OpisBleduPlikuWspolnego(sciezka, blad);
}

bool JestPlikiem(const QString& sciezka, dev_t urzadzenie, ino_t wezel) {
    struct stat s {};
    return ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0 && S_ISREG(s.st_mode) && s.st_dev == urzadzenie
        && s.st_ino == wezel;
}

} // namespace klient::db
