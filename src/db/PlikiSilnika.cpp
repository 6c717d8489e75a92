#include "db/PlikiSilnika.h"

#include <sqlite3.h>

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {

namespace {

using OtwarcieFn = int (*)(const char*, int, int);
using StanFn = int (*)(const char*, struct stat*);

OtwarcieFn otwarcieSilnika = nullptr;
StanFn stanSilnika = nullptr;

struct Zastrzezony {
    QByteArray sciezka;
    dev_t urzadzenie;
    ino_t wezel;
};

std::mutex& straz() {
    static std::mutex m;
    return m;
}

std::vector<Zastrzezony>& zastrzezone() {
    static std::vector<Zastrzezony> z;
    return z;
}

// The name as the engine passes it to open: its text in UTF-8, a relative one after the
// current folder.
QByteArray nazwaSilnika(const QString& sciezka) {
    QByteArray n = sciezka.toUtf8();
    if (n.startsWith('/')) return n;
    char katalog[PATH_MAX];
    if (!::getcwd(katalog, sizeof katalog)) return n;
    return QByteArray(katalog) + '/' + n;
}

bool dziennik(const char* sciezka) {
    static constexpr char koncowka[] = "-journal";
    const size_t n = std::strlen(sciezka), k = sizeof koncowka - 1;
    return n > k && std::memcmp(sciezka + n - k, koncowka, k) == 0;
}

// The work file registered at the name, if any.
bool zastrzezony(const char* sciezka, Zastrzezony& plik) {
    const std::lock_guard<std::mutex> l(straz());
    for (const Zastrzezony& z : zastrzezone())
        if (z.sciezka == sciezka) {
            plik = z;
            return true;
        }
    return false;
}

// 0 where `s` is a regular file (and the registered one, where `plik`), else the errno
// the engine is given.
int niedozwolony(const struct stat& s, const Zastrzezony* plik) {
    if (!S_ISREG(s.st_mode)) return S_ISLNK(s.st_mode) ? ELOOP : EINVAL;
    if (plik && (s.st_dev != plik->urzadzenie || s.st_ino != plik->wezel)) return EEXIST;
    return 0;
}

int otworz(const char* sciezka, int flagi, int tryb) {
    Zastrzezony plik{};
    const bool roboczy = zastrzezony(sciezka, plik);
    if (!roboczy && !dziennik(sciezka))
        return otwarcieSilnika(sciezka, (flagi & O_CREAT) ? flagi | O_NOFOLLOW : flagi, tryb);
    // Not blocking: a pipe at the name must not hold the open.
    const int fd = otwarcieSilnika(sciezka, flagi | O_NOFOLLOW | O_NONBLOCK, tryb);
    if (fd < 0) return fd;
    struct stat s {};
    const int blad = ::fstat(fd, &s) != 0 ? errno : niedozwolony(s, roboczy ? &plik : nullptr);
    if (blad) {
        ::close(fd);
        errno = blad;
        return -1;
    }
    if (!(flagi & O_NONBLOCK)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The engine looks at a database's name before it opens it, and where the name is a link
// it opens the file the link names, by that file's own name: at a work file's name
// anything but the file made here fails that look.
int stan(const char* sciezka, struct stat* s) {
    const int wynik = stanSilnika(sciezka, s);
    Zastrzezony plik{};
    if (wynik != 0 || !zastrzezony(sciezka, plik)) return wynik;
    if (const int blad = niedozwolony(*s, &plik)) {
        errno = blad;
        return -1;
    }
    return 0;
}

} // namespace

bool ChronPlikiSilnika() {
    static const bool chronione = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
        otwarcieSilnika = reinterpret_cast<OtwarcieFn>(vfs->xGetSystemCall(vfs, "open"));
        stanSilnika = reinterpret_cast<StanFn>(vfs->xGetSystemCall(vfs, "lstat"));
        return otwarcieSilnika && stanSilnika
            && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&otworz)) == SQLITE_OK
            && vfs->xSetSystemCall(vfs, "lstat", reinterpret_cast<sqlite3_syscall_ptr>(&stan)) == SQLITE_OK;
    }();
    return chronione;
}

void ZastrzezPlikSilnika(const QString& sciezka, dev_t urzadzenie, ino_t wezel) {
    ZwolnijPlikSilnika(sciezka);
    const std::lock_guard<std::mutex> l(straz());
    zastrzezone().push_back({nazwaSilnika(sciezka), urzadzenie, wezel});
}

void ZwolnijPlikSilnika(const QString& sciezka) {
    const QByteArray n = nazwaSilnika(sciezka);
    const std::lock_guard<std::mutex> l(straz());
    auto& z = zastrzezone();
    z.erase(std::remove_if(z.begin(), z.end(), [&](const Zastrzezony& p) { return p.sciezka == n; }), z.end());
}

} // namespace klient::db
