#include "db/PlikiSilnika.h"

#include "common/base/LaczeZaufane.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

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
using UsuniecieFn = int (*)(const char*);

OtwarcieFn otwarcieSilnika = nullptr;
StanFn stanSilnika = nullptr;
UsuniecieFn usuniecieSilnika = nullptr;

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

// The last link the engine was refused, and its owner.
struct Odmowa {
    QByteArray sciezka;
    uid_t wlasciciel = 0;
};
Odmowa& odmowa() {
    static Odmowa o;
    return o;
}

// Files the engine made itself (opened with O_CREAT | O_EXCL) and has not removed yet.
std::vector<QByteArray>& utworzone() {
    static std::vector<QByteArray> u;
    return u;
}

// The other files the engine opened (its databases): only their journals are its to remove.
std::vector<QByteArray>& otwarte() {
    static std::vector<QByteArray> o;
    return o;
}

// A name as it is compared: absolute (a relative one after the current folder at the time
// of the call) and without "." and ".." steps or doubled slashes, so that one file named
// in different ways is known as one.
QByteArray klucz(const QByteArray& n) {
    if (n.startsWith('/')) return QDir::cleanPath(QString::fromUtf8(n)).toUtf8();
    char katalog[PATH_MAX];
    if (!::getcwd(katalog, sizeof katalog)) return n;
    return QDir::cleanPath(QString::fromUtf8(QByteArray(katalog) + '/' + n)).toUtf8();
}

// A link at `sciezka` is followed only where it is trusted; a refusal is remembered for
// the message (OdmowionoDowiazania).
bool dowiazanieZaufane(const char* sciezka, const struct stat& s) {
    if (LaczeZaufane(QFile::decodeName(sciezka))) return true;
    const QByteArray n = klucz(sciezka);
    const std::lock_guard<std::mutex> l(straz());
    odmowa() = {n, s.st_uid};
    return false;
}

bool dziennik(const char* sciezka) {
    static constexpr char koncowka[] = "-journal";
    const size_t n = std::strlen(sciezka), k = sizeof koncowka - 1;
    return n > k && std::memcmp(sciezka + n - k, koncowka, k) == 0;
}

// The work file registered at the name, if any.
bool zastrzezony(const char* sciezka, Zastrzezony& plik) {
    const QByteArray n = klucz(sciezka);
    const std::lock_guard<std::mutex> l(straz());
    for (const Zastrzezony& z : zastrzezone())
        if (z.sciezka == n) {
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

void zapamietajOtwarty(const char* sciezka) {
    const QByteArray n = klucz(sciezka);
    const std::lock_guard<std::mutex> l(straz());
    auto& o = otwarte();
    if (std::find(o.begin(), o.end(), n) == o.end()) o.push_back(n);
}

int otworz(const char* sciezka, int flagi, int tryb) {
    Zastrzezony plik{};
    const bool roboczy = zastrzezony(sciezka, plik);
    if (!roboczy && !dziennik(sciezka)) {
        // A link is followed only where it is trusted (another user could not have put it
        // there): a database's name swapped for his link after the engine looked at it.
        int fd = otwarcieSilnika(sciezka, flagi | O_NOFOLLOW, tryb);
        struct stat lacze {};
        if (fd < 0 && errno == ELOOP && !(flagi & O_CREAT) && stanSilnika(sciezka, &lacze) == 0
            && S_ISLNK(lacze.st_mode)) {
            if (!dowiazanieZaufane(sciezka, lacze)) {
                errno = ELOOP;
                return -1;
            }
            fd = otwarcieSilnika(sciezka, flagi, tryb);
        }
        if (fd >= 0 && (flagi & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
            const QByteArray n = klucz(sciezka);
            const std::lock_guard<std::mutex> l(straz());
            utworzone().push_back(n);
        } else if (fd >= 0) {
            zapamietajOtwarty(sciezka);
        }
        return fd;
    }
    // A work file is made by the program alone: one taken away is not made again here.
    if (roboczy) flagi &= ~(O_CREAT | O_EXCL);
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
    if (roboczy) zapamietajOtwarty(sciezka);
    return fd;
}

// The engine looks at a database's name before it opens it, and where the name is a link
// it opens the file the link names, by that file's own name: a link is followed only where
// it is trusted, and at a work file's name anything but the file made here fails that look.
int stan(const char* sciezka, struct stat* s) {
    const int wynik = stanSilnika(sciezka, s);
    Zastrzezony plik{};
    if (wynik == 0 && S_ISLNK(s->st_mode) && !dowiazanieZaufane(sciezka, *s)) {
        errno = ELOOP;
        return -1;
    }
    if (wynik != 0 || !zastrzezony(sciezka, plik)) return wynik;
    if (const int blad = niedozwolony(*s, &plik)) {
        errno = blad;
        return -1;
    }
    return 0;
}

// The engine removes journals (when a write ends, after a rollback, beside an empty
// database), its temporary files and a master journal it made for a write to several
// files. A journal found beside the database may name any file as its master journal,
// which the engine removes once it has rolled the journal back: the program never writes
// two files in one transaction, so only the journal of a database the engine opened, or a
// file it made itself, is removed (not another database's journal, nor any other file);
// anything else stays, and the engine's unlink fails.
int usun(const char* sciezka) {
    bool wolno = false;
    {
        const QByteArray n = klucz(sciezka);
        const std::lock_guard<std::mutex> l(straz());
        if (dziennik(sciezka)) {
            const QByteArray baza = n.chopped(static_cast<qsizetype>(std::strlen("-journal")));
            wolno = std::find(otwarte().begin(), otwarte().end(), baza) != otwarte().end();
        } else {
            auto& u = utworzone();
            const auto i = std::find(u.begin(), u.end(), n);
            if ((wolno = i != u.end())) u.erase(i);
        }
    }
    if (!wolno) {
        // Where nothing is there, the engine learns it as from its own unlink (it removes
        // a write-ahead log beside an empty database that way, which this program never
        // makes).
        struct stat s {};
        if (stanSilnika(sciezka, &s) == 0) errno = EACCES;
        return -1;
    }
    return usuniecieSilnika(sciezka);
}

} // namespace

bool ChronPlikiSilnika() {
    static const bool chronione = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
        otwarcieSilnika = reinterpret_cast<OtwarcieFn>(vfs->xGetSystemCall(vfs, "open"));
        stanSilnika = reinterpret_cast<StanFn>(vfs->xGetSystemCall(vfs, "lstat"));
        usuniecieSilnika = reinterpret_cast<UsuniecieFn>(vfs->xGetSystemCall(vfs, "unlink"));
        return otwarcieSilnika && stanSilnika && usuniecieSilnika
            && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&otworz)) == SQLITE_OK
            && vfs->xSetSystemCall(vfs, "lstat", reinterpret_cast<sqlite3_syscall_ptr>(&stan)) == SQLITE_OK
            && vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&usun)) == SQLITE_OK;
    }();
    return chronione;
}

void ZastrzezPlikSilnika(const QString& sciezka, dev_t urzadzenie, ino_t wezel) {
    ZwolnijPlikSilnika(sciezka);
    const QByteArray n = klucz(sciezka.toUtf8());
    const std::lock_guard<std::mutex> l(straz());
    zastrzezone().push_back({n, urzadzenie, wezel});
}

void ZwolnijPlikSilnika(const QString& sciezka) {
    const QByteArray n = klucz(sciezka.toUtf8());
    const std::lock_guard<std::mutex> l(straz());
    auto& z = zastrzezone();
    z.erase(std::remove_if(z.begin(), z.end(), [&](const Zastrzezony& p) { return p.sciezka == n; }), z.end());
}

namespace {
const char* const FolderyDeskryptorow = "/proc/self/fd/";
} // namespace

bool OdmowionoDowiazania(const QString& sciezka, uid_t* wlasciciel) {
    const QByteArray n = klucz(QFile::encodeName(sciezka));
    const std::lock_guard<std::mutex> l(straz());
    Odmowa& o = odmowa();
    const bool byla = o.sciezka == n;
    if (byla && wlasciciel) *wlasciciel = o.wlasciciel;
    o = {};
    return byla;
}

QString SciezkaPrzezDeskryptor(int folder, const QString& nazwa) {
    const QByteArray przez = FolderyDeskryptorow + QByteArray::number(folder);
    struct stat a {}, b {};
    if (folder < 0 || ::fstat(folder, &a) != 0 || ::stat(przez.constData(), &b) != 0 || a.st_dev != b.st_dev
        || a.st_ino != b.st_ino)
        return QString();
    return QFile::decodeName(przez) + QLatin1Char('/') + nazwa;
}

QString NazwaDlaOperatora(const QString& sciezka) {
    const QByteArray n = QFile::encodeName(sciezka);
    if (!n.startsWith(FolderyDeskryptorow)) return sciezka;
    const qsizetype koniec = n.indexOf('/', static_cast<qsizetype>(std::strlen(FolderyDeskryptorow)));
    const QByteArray przez = koniec < 0 ? n : n.left(koniec);
    char folder[PATH_MAX];
    const ssize_t d = ::readlink(przez.constData(), folder, sizeof folder - 1);
    if (d <= 0 || folder[0] != '/') return sciezka;
    return QFile::decodeName(QByteArray(folder, d) + (koniec < 0 ? QByteArray() : n.mid(koniec)));
}

} // namespace klient::db
