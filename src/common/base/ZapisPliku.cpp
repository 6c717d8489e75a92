#include "common/base/ZapisPliku.h"

#include "common/base/Bledy.h"
#include "common/base/Lorq32.h"
#include "common/base/OdczytPliku.h"
#include "common/base/PlikWspolny.h"
#include "common/base/PunktPrzerwania.h"
#include "common/base/Random.h"
#include "common/base/SciezkaZaufana.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace klient {

namespace {

constexpr qint64 kBufor = 1 << 16;

struct Awaria {
    QString nazwa;
    QByteArray etap;
};

QMutex& blokadaAwarii() {
    static QMutex m;
    return m;
}
QList<Awaria>& awarie() {
    static QList<Awaria> a;
    return a;
}

// Whether the test program asked this step of this file to fail.
bool awariaW(const QString& sciezka, const char* etap) {
    QMutexLocker l(&blokadaAwarii());
    if (awarie().isEmpty()) return false;
    const QFileInfo fi(sciezka);
    const QString pelna = fi.absoluteFilePath();
    for (const Awaria& a : awarie()) {
        if (a.etap != etap) continue;
        if (a.nazwa.startsWith(QLatin1Char('/')) ? pelna.startsWith(a.nazwa + QLatin1Char('/')) : fi.fileName() == a.nazwa)
            return true;
    }
    return false;
}

QString tekstBledu(const QString& sciezka, int kod) {
    return QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(sciezka), PrzyczynaBleduZapisu(kod));
}

bool tenSamPlik(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `nazwa` in the folder `katalog` is the file open as `fd` (nothing followed).
bool tenSam(int katalog, const QByteArray& nazwa, int fd) {
    struct stat a, b;
    return ::fstat(fd, &b) == 0 && ::fstatat(katalog, nazwa.constData(), &a, AT_SYMLINK_NOFOLLOW) == 0 && tenSamPlik(a, b);
}

// Removes `nazwa` only while it is the file open as `fd`: what someone else put in its
// place stays.
void usunJesliTenSam(int katalog, const QByteArray& nazwa, int fd) {
    if (tenSam(katalog, nazwa, fd)) ::unlinkat(katalog, nazwa.constData(), 0);
}

// Whether `nazwa` ends in ".~" and twelve hexadecimal characters, with something before.
bool nazwaZPrzyrostkiemRoboczym(QByteArrayView nazwa) {
    const qsizetype k = nazwa.size() - 12;
    if (k < 3 || nazwa[k - 1] != '~' || nazwa[k - 2] != '.') return false;
    for (qsizetype i = k; i < nazwa.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(nazwa[i])) || std::isupper(static_cast<unsigned char>(nazwa[i]))) return false;
    return true;
}

// Whether `nazwa` has the form of a work file's name: "<name>.~" and twelve hexadecimal
// characters; or such a name with "." and six letters or digits after it, the ZIP library's
// own work file for an archive written under such a name (the bridge library's packing let
// it write beside its target in earlier versions; one left by a kill goes too).
bool nazwaRoboczego(const QByteArray& nazwa) {
    if (nazwaZPrzyrostkiemRoboczym(nazwa)) return true;
    const qsizetype k = nazwa.size() - 7;
    if (k < 1 || nazwa[k] != '.') return false;
    for (qsizetype i = k + 1; i < nazwa.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(nazwa[i]))) return false;
    return nazwaZPrzyrostkiemRoboczym(QByteArrayView(nazwa).first(k));
}

} // namespace

QByteArray NazwaObok(const QByteArray& sciezka, const QByteArray& dodatek) {
    const qsizetype poczatek = sciezka.lastIndexOf('/') + 1;
    const qsizetype najwiecej = NAME_MAX - dodatek.size();
    qsizetype koniec = sciezka.size();
    if (koniec - poczatek > najwiecej) {
        koniec = poczatek + najwiecej;
        // Not inside a character of several bytes.
        while (koniec > poczatek && (static_cast<unsigned char>(sciezka[koniec]) & 0xC0) == 0x80) --koniec;
    }
    return sciezka.left(koniec) + dodatek;
}

QString PrzyczynaBleduZapisu(int kod) {
    QString p;
    switch (kod) {
    case ENOSPC: p = QStringLiteral("brak miejsca na dysku"); break;
    case EDQUOT: p = QStringLiteral("wyczerpany przydział miejsca na dysku"); break;
    case EACCES:
    case EPERM: p = QStringLiteral("brak uprawnień do zapisu w tym miejscu"); break;
    case EROFS: p = QStringLiteral("dysk jest tylko do odczytu"); break;
    case EISDIR: p = QStringLiteral("w jego miejscu jest folder"); break;
    case ENOENT:
    case ENOTDIR: p = QStringLiteral("nie ma folderu, w którym ma powstać"); break;
    case ENAMETOOLONG: p = QStringLiteral("nazwa pliku jest za długa"); break;
    case EIO: p = QStringLiteral("błąd urządzenia przy zapisie"); break;
    case ELOOP:
        p = QStringLiteral("w ścieżce folderu jest dowiązanie, które mógł podłożyć lub przestawić inny użytkownik (albo zbyt "
                           "wiele dowiązań)");
        break;
    default: p = QStringLiteral("zapis pliku nie powiódł się"); break;
    }
    return p + QStringLiteral(" (opis systemu: ") + QString::fromLocal8Bit(std::strerror(kod)) + QLatin1Char(')');
}

ZapisPliku::ZapisPliku(const QString& sciezka, bool prywatny) : cel_(sciezka) {
    // The path is walked from descriptors, a link on the way followed only where trusted. A
    // trusted link chosen as the name of a user's file is written through: the new file goes
    // where it leads. A link nobody can vouch for, and any link at a private file's name, is
    // replaced and lends nothing.
    MiejsceSciezki m = ZnajdzMiejsce(cel_, !prywatny, O_RDONLY);
    // A folder the user may write in but not list is held for its names only (no sync of it then).
    if (m.katalog < 0 && errno == EACCES) m = ZnajdzMiejsce(cel_, !prywatny, O_PATH);
    if (m.katalog < 0) throw BladPliku(75, tekstBledu(cel_, errno == ENOTDIR ? ENOENT : errno), QStringLiteral("ZapisPliku"));
    katalog_ = m.katalog;
    miejsce_ = m.sciezka;
    nazwa_ = m.nazwa;
    struct stat st;
    const bool stoi = ::fstatat(katalog_, nazwa_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // Nothing is written for a name a file can never be put at.
    if (stoi && S_ISDIR(st.st_mode)) zamknijIZglos(EISDIR);
    const bool jest = stoi && S_ISREG(st.st_mode);
    // A file the user may not write is not replaced, though the folder would let a new one
    // take its place.
    if (jest && ::faccessat(katalog_, nazwa_.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 && errno != EINVAL)
        zamknijIZglos(errno);
    // Only the user's own file passes its mode and group on: one someone else made there
    // decides nothing of the new file, which then has the umask's mode.
    if (prywatny) tryb_ = 0600;
    else if (jest && st.st_uid == ::geteuid()) {
        tryb_ = st.st_mode & 07777;
        grupa_ = st.st_gid;
    }
    int kod = 0;
    fd_ = nowyPlikRoboczy(tymczasowy_, kod);
    if (fd_ < 0) zamknijIZglos(kod);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void ZapisPliku::zamknijIZglos(int kod) {
    if (katalog_ >= 0) ::close(katalog_);
    katalog_ = -1;
    throw BladPliku(75, tekstBledu(cel_, kod), QStringLiteral("ZapisPliku"));
}

// A new work file beside the target, under a fresh name, made here (O_EXCL: nothing found
// there is used), locked for as long as it is written and checked to be the file standing
// under its name once locked. Its mode and group are set through the descriptor.
int ZapisPliku::nowyPlikRoboczy(QByteArray& nazwa, int& kod) const {
    for (int proba = 0; proba < 16; ++proba) {
        nazwa = NazwaObok(nazwa_, ".~" + random().bajty(6).toHex());
        const int fd = ::openat(katalog_, nazwa.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                tryb_ ? tryb_ : 0666);
        kod = errno;
        if (fd < 0) {
            if (kod == EEXIST) continue;
            return -1;
        }
        punktPrzerwania("zapis-pliku-roboczy");
        // Another start removing work files nobody writes may have taken it between the
        // two steps: a fresh name then.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !tenSam(katalog_, nazwa, fd)) {
            usunJesliTenSam(katalog_, nazwa, fd);
            ::close(fd);
            kod = EEXIST;
            continue;
        }
        // The group first: a change of group may clear set-id bits, and the umask took bits away.
        if (grupa_ != static_cast<gid_t>(-1)) (void)::fchown(fd, static_cast<uid_t>(-1), grupa_);
        if (tryb_) ::fchmod(fd, tryb_);
        return fd;
    }
    return -1;
}

ZapisPliku::~ZapisPliku() {
    porzuc();
    zwolnijPoprzedni();
    if (katalog_ >= 0) ::close(katalog_);
}

// The earlier file, now under `nazwa`, kept: held open (a regular file only, nothing
// followed, no pipe waited for) and locked, so that no start's clean-up takes it for the work
// file of a killed writer.
void ZapisPliku::zachowajPoprzedni(const QByteArray& nazwa) {
    struct stat s;
    if (::fstatat(katalog_, nazwa.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0) return;
    poprzedniaNazwa_ = nazwa;
    poprzedniaTozsamosc_ = {s.st_dev, s.st_ino};
    jestPoprzedni_ = true;
    if (!S_ISREG(s.st_mode)) return;
    poprzedni_ = ::openat(katalog_, nazwa.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat t;
    if (poprzedni_ >= 0 && (::fstat(poprzedni_, &t) != 0 || t.st_dev != s.st_dev || t.st_ino != s.st_ino)) {
        ::close(poprzedni_);
        poprzedni_ = -1;
    }
    if (poprzedni_ >= 0) (void)::flock(poprzedni_, LOCK_EX | LOCK_NB);
}

// The earlier file kept after the rename goes, while its name still holds it.
void ZapisPliku::zwolnijPoprzedni() {
    if (!jestPoprzedni_) return;
    jestPoprzedni_ = false;
    struct stat s;
    if (::fstatat(katalog_, poprzedniaNazwa_.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0 && s.st_dev == poprzedniaTozsamosc_.dev &&
        s.st_ino == poprzedniaTozsamosc_.ino)
        ::unlinkat(katalog_, poprzedniaNazwa_.constData(), 0);
    if (poprzedni_ >= 0) ::close(poprzedni_);
    poprzedni_ = -1;
}

void ZapisPliku::porzuc() {
    if (fd_ < 0) return;
    usunJesliTenSam(katalog_, tymczasowy_, fd_);
    ::close(fd_);
    fd_ = -1;
}

bool ZapisPliku::niepowodzenie(const QString& opis) {
    if (blad_.isEmpty()) blad_ = opis;
    setErrorString(blad_);
    return false;
}

bool ZapisPliku::niepowodzenie(int kod) { return niepowodzenie(tekstBledu(cel_, kod)); }

namespace {

// A file of hundreds of megabytes left to the system's write-back would go to the disk
// whole at the commit's sync, a second or more in which every other terminal's commit
// waits for the same disk. So every few megabytes that reached the file are sent to the
// disk at once and the portion before them waited for: the file reaches the disk as it is
// written. Only advice to the system; the commit still syncs the file. `wyslane`: the
// file's bytes whose write-back was started, `poprzednia` where the portion before began.
// `bezCzekania`: the portion before is left for ZapisPliku::poczekajNaDysk().
// 0, or the errno of a write the disk failed: the system tells it to the first wait that
// finds it and never again (not to the commit's sync), so it is never let go here.
constexpr off_t Porcja = 8 << 20;
int oddajPorcje(int fd, off_t& wyslane, off_t& poprzednia, bool bezCzekania = false) {
#ifdef Q_OS_LINUX
    const off_t koniec = ::lseek(fd, 0, SEEK_CUR);
    if (koniec < 0 || koniec - wyslane < Porcja) return 0;
    if (!bezCzekania && wyslane > poprzednia) {
        if (::sync_file_range(fd, poprzednia, wyslane - poprzednia,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            return errno;
        punktPrzerwania("zapis-pliku-porcja");
    }
    // Only started: what fails of it the next wait, or the commit's sync, finds.
    ::sync_file_range(fd, wyslane, koniec - wyslane, SYNC_FILE_RANGE_WRITE);
    poprzednia = wyslane;
    wyslane = koniec;
#else
    (void)fd, (void)wyslane, (void)poprzednia, (void)bezCzekania;
#endif
    return 0;
}

// Every byte written to `fd`; 0, or the errno of the failure.
int piszDo(int fd, const char* dane, qint64 n) {
    while (n > 0) {
        const ssize_t r = ::write(fd, dane, static_cast<size_t>(n));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        dane += r;
        n -= r;
    }
    return 0;
}

// Bytes `od` to `do_` of `z` appended to `cel`: by the system where the file system lets it,
// else read and written, a portion at a time sent to the disk (oddajPorcje); 0, or the errno
// of the failure (EIO for a file shorter than that).
int kopiujZakres(int z, int cel, qint64 od, qint64 do_, off_t& wyslane, off_t& poprzednia) {
    bool systemowa = true;
    QByteArray blok;
    while (od < do_) {
        if (systemowa) {
            loff_t wejscie = od;
            const ssize_t r = ::copy_file_range(z, &wejscie, cel, nullptr, static_cast<size_t>(std::min<qint64>(do_ - od, Porcja)), 0);
            if (r > 0) {
                od += r;
                if (const int kod = oddajPorcje(cel, wyslane, poprzednia)) return kod;
                continue;
            }
            if (r == 0) return EIO;
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
            systemowa = false;
            blok.resize(1 << 20);
        }
        const ssize_t r = ::pread(z, blok.data(), static_cast<size_t>(std::min<qint64>(blok.size(), do_ - od)), od);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return r < 0 ? errno : EIO;
        if (const int kod = piszDo(cel, blok.constData(), r)) return kod;
        od += r;
        if (const int kod = oddajPorcje(cel, wyslane, poprzednia)) return kod;
    }
    return 0;
}

} // namespace

bool ZapisPliku::wypisz(const char* dane, qint64 n) {
    const int kod = piszDo(fd_, dane, n);
    return kod == 0 || niepowodzenie(kod);
}

void ZapisPliku::zastap(const std::vector<ZamianaBajtow>& zamiany) {
    if (fd_ < 0 && blad_.isEmpty()) niepowodzenie(EBADF);
    if (!blad_.isEmpty()) zglos();
    if (!wypisz(bufor_.constData(), bufor_.size())) zglos();
    bufor_.clear();
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        niepowodzenie(errno);
        zglos();
    }
    // The new file takes the work file's own mode and group, set through its descriptor.
    tryb_ = st.st_mode & 07777;
    grupa_ = st.st_gid;
    QByteArray nazwa;
    int kod = 0;
    const int nowy = nowyPlikRoboczy(nazwa, kod);
    if (nowy < 0) {
        niepowodzenie(kod);
        zglos();
    }
    // What was written is read again through the descriptor held, never by its name.
    if (!przepisz(nowy, zamiany, st.st_size)) {
        usunJesliTenSam(katalog_, nazwa, nowy);
        ::close(nowy);
        zglos();
    }
    // The new file read back whole: only now does the one it was copied from go.
    porzuc();
    fd_ = nowy;
    tymczasowy_ = nazwa;
    utrwalony_ = false;
    const off_t koniec = ::lseek(fd_, 0, SEEK_END);
    if (koniec < 0 || !seek(koniec)) {
        if (blad_.isEmpty()) niepowodzenie(errno);
        zglos();
    }
    // The new file is on the disk whole (przepisz waited for it): what is written on starts
    // its own portions.
    wyslane_ = poprzednia_ = czekana_ = koniec;
}

// The work file (fd_) of `rozmiar` bytes with `zamiany` into `nowy`, on the disk.
bool ZapisPliku::przepisz(int nowy, const std::vector<ZamianaBajtow>& zamiany, qint64 rozmiar) {
    if (awariaW(cel_, "zapis")) return niepowodzenie(ENOSPC);
    const int z = fd_;
    qint64 miejsce = 0;
    off_t wyslane = 0, poprzednia = 0;
    for (const ZamianaBajtow& r : zamiany) {
        if (const int kod = kopiujZakres(z, nowy, miejsce, r.od, wyslane, poprzednia)) return niepowodzenie(kod);
        if (const int kod = piszDo(nowy, r.bajty.constData(), r.bajty.size())) return niepowodzenie(kod);
        miejsce = r.do_;
    }
    if (const int kod = kopiujZakres(z, nowy, miejsce, rozmiar, wyslane, poprzednia)) return niepowodzenie(kod);
    // On the disk before the old work file goes (the portions before the last are already);
    // the commit still syncs the file whole. Every write above was checked to its end; the
    // new file must also hold exactly what was asked of it.
#ifdef Q_OS_LINUX
    if (::sync_file_range(nowy, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        return niepowodzenie(errno);
#else
    if (::fdatasync(nowy) != 0) return niepowodzenie(errno);
#endif
    qint64 dlugosc = rozmiar;
    for (const ZamianaBajtow& r : zamiany) dlugosc += r.bajty.size() - (r.do_ - r.od);
    struct stat st;
    if (::fstat(nowy, &st) != 0) return niepowodzenie(errno);
    return st.st_size == dlugosc || niepowodzenie(EIO);
}

qint64 ZapisPliku::writeData(const char* dane, qint64 n) {
    if (fd_ < 0 || !blad_.isEmpty()) return -1;
    if (awariaW(cel_, "zapis")) {
        niepowodzenie(ENOSPC);
        return -1;
    }
    utrwalony_ = false;
    bufor_.append(dane, n);
    if (bufor_.size() >= kBufor) {
        if (!wypisz(bufor_.constData(), bufor_.size())) return -1;
        bufor_.clear();
        if (!oddajDyskowi()) return -1;
    }
    return n;
}

bool ZapisPliku::oddajDyskowi() {
    const int kod = oddajPorcje(fd_, wyslane_, poprzednia_, odlozone_);
    return kod == 0 || niepowodzenie(kod);
}

void ZapisPliku::poczekajNaDysk() {
#ifdef Q_OS_LINUX
    if (!odlozone_) {
        odlozone_ = true;
        czekana_ = poprzednia_;   // what came before was waited for as it was written
    }
    // A write the disk failed, found here, fails the file (the next write or the commit says so).
    if (fd_ >= 0 && poprzednia_ > czekana_ &&
        ::sync_file_range(fd_, czekana_, poprzednia_ - czekana_,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        niepowodzenie(errno);
    czekana_ = poprzednia_;
#endif
}

// What is held goes to the file before the place moves.
bool ZapisPliku::seek(qint64 miejsce) {
    if (fd_ < 0 || !blad_.isEmpty()) return false;
    if (!wypisz(bufor_.constData(), bufor_.size())) return false;
    bufor_.clear();
    if (::lseek(fd_, static_cast<off_t>(miejsce), SEEK_SET) < 0) return niepowodzenie(errno);
    return QIODevice::seek(miejsce);
}

bool ZapisPliku::przytnij(qint64 rozmiar) {
    if (!seek(qMin(pos(), rozmiar))) return false;
    if (::ftruncate(fd_, static_cast<off_t>(rozmiar)) != 0) return niepowodzenie(errno);
    wyslane_ = std::min<off_t>(wyslane_, rozmiar);
    poprzednia_ = std::min<off_t>(poprzednia_, rozmiar);
    czekana_ = std::min<off_t>(czekana_, rozmiar);
    utrwalony_ = false;
    return true;
}

void ZapisPliku::zglos() {
    porzuc();
    QIODevice::close();
    throw BladPliku(75, blad_, QStringLiteral("ZapisPliku"));
}

void ZapisPliku::zapisz(const QByteArray& dane) {
    if (write(dane) != dane.size()) {
        if (blad_.isEmpty()) niepowodzenie(EIO);
        zglos();
    }
}

void ZapisPliku::utrwal() {
    if (fd_ < 0 && blad_.isEmpty()) niepowodzenie(EBADF);
    if (!blad_.isEmpty()) zglos();
    // What is held goes to the file.
    if (awariaW(cel_, "oproznienie")) niepowodzenie(ENOSPC);
    else wypisz(bufor_.constData(), bufor_.size());
    if (!blad_.isEmpty()) zglos();
    bufor_.clear();
    if (awariaW(cel_, "zatwierdzenie")) niepowodzenie(ENOSPC);
    else if (::fsync(fd_) != 0) niepowodzenie(errno);
    if (!blad_.isEmpty()) zglos();
    utrwalony_ = true;
}

namespace {
#ifndef RENAME_NOREPLACE
constexpr unsigned RENAME_NOREPLACE = 1;
#endif
#ifndef RENAME_EXCHANGE
constexpr unsigned RENAME_EXCHANGE = 2;
#endif
int przemianuj(int katalog, const QByteArray& z, const QByteArray& na, unsigned flagi) {
    return ::renameat2(katalog, z.constData(), katalog, na.constData(), flagi);
}
} // namespace

void ZapisPliku::zatwierdzZachowujacPoprzedni() {
    zachowaj_ = true;
    zatwierdz();
}

bool ZapisPliku::przywroc() {
    if (!umieszczony_) return true;
    umieszczony_ = false;
    const auto stoi = [&](const QByteArray& nazwa, const Tozsamosc& t) {
        struct stat s;
        return ::fstatat(katalog_, nazwa.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0 && s.st_dev == t.dev && s.st_ino == t.ino;
    };
    // Only the file written is taken from the target's name. A name someone emptied
    // meanwhile takes the earlier file back too: the writer's end would remove it.
    struct stat jest;
    const bool pusta = ::fstatat(katalog_, nazwa_.constData(), &jest, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    if (!pusta && !stoi(nazwa_, nowy_)) return false;
    bool przywrocony = false;
    if (jestPoprzedni_ && stoi(poprzedniaNazwa_, poprzedniaTozsamosc_)) {
        if (pusta) {
            przywrocony = przemianuj(katalog_, poprzedniaNazwa_, nazwa_, RENAME_NOREPLACE) == 0;
            // Where renames cannot refuse a target, a second name can: whatever another user
            // put at the name meanwhile stays.
            if (!przywrocony && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
                && ::linkat(katalog_, poprzedniaNazwa_.constData(), katalog_, nazwa_.constData(), 0) == 0) {
                ::unlinkat(katalog_, poprzedniaNazwa_.constData(), 0);
                przywrocony = true;
            }
        } else if (przemianuj(katalog_, poprzedniaNazwa_, nazwa_, RENAME_EXCHANGE) == 0) {
            if (stoi(poprzedniaNazwa_, nowy_)) ::unlinkat(katalog_, poprzedniaNazwa_.constData(), 0);
            przywrocony = stoi(nazwa_, poprzedniaTozsamosc_);
        } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
            // A file system that exchanges no names: the earlier file replaces the new one.
            przywrocony = ::renameat(katalog_, poprzedniaNazwa_.constData(), katalog_, nazwa_.constData()) == 0;
        }
        if (przywrocony) {
            jestPoprzedni_ = false;
            if (poprzedni_ >= 0) ::close(poprzedni_);
            poprzedni_ = -1;
        }
    } else if (!jestPoprzedni_ && !bylPoprzedni_) {
        // There was no file under the name: the new one goes (where it is still there).
        przywrocony = pusta || ::unlinkat(katalog_, nazwa_.constData(), 0) == 0;
    }
    // What cannot be put back is at least not left looking new.
    if (!przywrocony && stoi(nazwa_, nowy_)) ::unlinkat(katalog_, nazwa_.constData(), 0);
    ::fsync(katalog_);
    return przywrocony;
}

void ZapisPliku::zatwierdz() {
    if (!utrwalony_ || fd_ < 0 || !blad_.isEmpty()) utrwal();
    umiesc();
    const int fd = fd_;
    fd_ = -1;
    ::fsync(katalog_);
    if (::close(fd) != 0) {
        // The file stands in place and was synced: a late failure of the close changes
        // nothing of it, but is said.
        niepowodzenie(errno);
        QIODevice::close();
        throw BladPliku(75, blad_, QStringLiteral("ZapisPliku"));
    }
    QIODevice::close();
}

// The work file goes under the target's name. The work name must still be the file written
// (another user of the folder may have put something else there); the target is exchanged
// with it where the file system can, so that the earlier file is at hand until the name is
// checked to hold the file written, and is put back when it does not.
void ZapisPliku::umiesc() {
    const QString plik = QDir::toNativeSeparators(cel_);
    const QString wFolderze = QStringLiteral(" (w folderze, w którym zapisują też inni użytkownicy). ");
    auto podmieniony = [&](const QString& opis) {
        niepowodzenie(opis);
        zglos();
    };
    auto podmienionyRoboczy = [&] {
        podmieniony(QStringLiteral("Nie można zapisać pliku %1: plik roboczy %2 został w trakcie zapisu podmieniony%3"
                                   "Plik %1 pozostał bez zmian.")
                        .arg(plik, QDir::toNativeSeparators(QFileInfo(miejsce_).absoluteDir().filePath(
                                       QFile::decodeName(tymczasowy_))),
                             wFolderze));
    };
    punktPrzerwania("zapis-pliku-przed-zamiana");
    if (!tenSam(katalog_, tymczasowy_, fd_)) podmienionyRoboczy();
    if (awariaW(cel_, "umieszczenie")) {
        niepowodzenie(ENOSPC);
        zglos();
    }
    bool wymiana = true;
    QByteArray kopia;   // the earlier file's second name, where names cannot be exchanged
    for (int proba = 0;; ++proba) {
        wymiana = true;
        int wynik = przemianuj(katalog_, tymczasowy_, nazwa_, RENAME_EXCHANGE);
        if (wynik != 0 && errno == ENOENT) {
            // No target yet (or the work name gone, which the check below finds).
            wynik = przemianuj(katalog_, tymczasowy_, nazwa_, RENAME_NOREPLACE);
            wymiana = false;
            if (wynik != 0 && errno == EEXIST && proba < 8) continue;
        }
        if (wynik != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // A file system that exchanges no names: replaced as before, checked after. An
            // earlier file to be kept gets a second name first (where the file system has
            // them; else it is not kept).
            struct stat przed;
            bylPoprzedni_ = ::fstatat(katalog_, nazwa_.constData(), &przed, AT_SYMLINK_NOFOLLOW) == 0;
            if (zachowaj_ && bylPoprzedni_ && S_ISREG(przed.st_mode)) {
                kopia = NazwaObok(nazwa_, ".~" + random().bajty(6).toHex());
                if (::linkat(katalog_, nazwa_.constData(), katalog_, kopia.constData(), 0) != 0) kopia.clear();
            }
            wynik = ::renameat(katalog_, tymczasowy_.constData(), katalog_, nazwa_.constData());
            wymiana = false;
        }
        if (wynik != 0) {
            const int kod = errno;
            if (!kopia.isEmpty()) ::unlinkat(katalog_, kopia.constData(), 0);
            if (kod == ENOENT) podmienionyRoboczy();
            niepowodzenie(kod);
            zglos();
        }
        if (wymiana) bylPoprzedni_ = true;
        break;
    }
    punktPrzerwania("zapis-pliku-po-zamianie");
    if (tenSam(katalog_, nazwa_, fd_)) {
        struct stat s;
        if (::fstat(fd_, &s) == 0) {
            nowy_ = {s.st_dev, s.st_ino};
            umieszczony_ = true;
        }
        const QByteArray poprzednia = wymiana ? tymczasowy_ : kopia;
        if (zachowaj_ && !poprzednia.isEmpty()) zachowajPoprzedni(poprzednia);
        // The earlier file, now under the work name, goes.
        else if (wymiana) ::unlinkat(katalog_, tymczasowy_.constData(), 0);
        return;
    }
    if (!kopia.isEmpty()) ::unlinkat(katalog_, kopia.constData(), 0);
    // Not the file written: the names go back as they were, as far as they can. A name
    // emptied meanwhile takes the earlier file back from the work name (where it would be
    // taken for an abandoned work file at the next start), or, where there was none, is
    // empty as it was.
    bool cofniete = false;
    for (int proba = 0; proba < 8 && !cofniete; ++proba) {
        if (!wymiana) {
            cofniete = przemianuj(katalog_, nazwa_, tymczasowy_, RENAME_NOREPLACE) == 0 || errno == ENOENT;
            break;
        }
        cofniete = przemianuj(katalog_, tymczasowy_, nazwa_, RENAME_EXCHANGE) == 0;
        if (cofniete || errno != ENOENT) break;
        cofniete = przemianuj(katalog_, tymczasowy_, nazwa_, RENAME_NOREPLACE) == 0;
        if (errno != EEXIST) break;
    }
    podmieniony(QStringLiteral("Nie można zapisać pliku %1: tuż po zapisie pod jego nazwą stanął inny plik lub dowiązanie%2%3")
                    .arg(plik, wFolderze,
                         cofniete ? QStringLiteral("Zapis wycofano; sprawdź, czy plik %1 jest taki, jaki był.").arg(plik)
                                  : QStringLiteral("Zapisu nie udało się wycofać; sprawdź zawartość pliku %1.").arg(plik)));
}

void ZapiszCalyPlik(const QString& sciezka, const QByteArray& dane, bool prywatny) {
    ZapisPliku z(sciezka, prywatny);
    z.zapisz(dane);
    z.zatwierdz();
}

void SprawdzZapisany(const QString& sciezka, const QByteArray& dane) {
    // Opened as the program's own files are: no link of another user followed, no pipe waited for.
    QFile f;
    OtworzPlikDoOdczytu(f, sciezka, 75, QStringLiteral("ZapisPliku"));
    // Read from the disk, not from what the system still holds of the write.
    ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED);
    const QByteArray odczytany = f.readAll();
    if (f.error() != QFileDevice::NoError || odczytany != dane)
        throw BladPliku(75,
                        QStringLiteral("Plik %1 odczytany po zapisie różni się od zapisanych danych (%2 z %3 bajtów)")
                            .arg(QDir::toNativeSeparators(sciezka))
                            .arg(odczytany.size())
                            .arg(dane.size()),
                        QStringLiteral("ZapisPliku"));
}

namespace {

// Whether a lock on a file of this folder may go unseen by a program on another computer: a
// network or user-space file system, where flock can be the computer's own (mounted so, or
// not passed on by the file system).
bool blokadyTylkoTegoKomputera(int katalog) {
    struct statfs s {};
    if (::fstatfs(katalog, &s) != 0) return true;
    switch (static_cast<quint32>(s.f_type)) {
    case 0x6969u:       // NFS
    case 0x517Bu:       // SMB
    case 0xFF534D42u:   // CIFS
    case 0xFE534D42u:   // SMB2
    case 0x65735546u:   // FUSE
    case 0x01021997u:   // 9P
    case 0x00C36400u:   // Ceph
    case 0x6B414653u:   // AFS
    case 0x5346414Fu:   // OpenAFS
        return true;
    default: return false;
    }
}

} // namespace

int UsunPorzuconePlikiRobocze(const QString& folder) { return UsunPorzuconePlikiRobocze(folder, std::nullopt); }

int UsunPorzuconePlikiRobocze(const QString& folder, std::optional<BlokadyPlikow> blokady) {
    // A link on the way is followed only where trusted, as the writer's: another user's link
    // there could lead to a folder of the user's own private files.
    const int katalog = OtworzFolderZaufany(folder, O_RDONLY);
    if (katalog < 0) return 0;
    if (!blokady) blokady = blokadyTylkoTegoKomputera(katalog) ? BlokadyPlikow::TylkoTegoKomputera : BlokadyPlikow::Wspolne;
    // A lock that another computer's writer holds may be unseen here: a work file is then
    // taken for abandoned only when nothing has written it for a day.
    const bool tylkoStare = *blokady == BlokadyPlikow::TylkoTegoKomputera;
    const time_t granica = ::time(nullptr) - WiekPorzuconegoPlikuRoboczego;
    DIR* d = ::fdopendir(::dup(katalog));
    int usuniete = 0;
    std::vector<QByteArray> nazwy;
    if (d) {
        while (const dirent* w = ::readdir(d))
            if (nazwaRoboczego(QByteArray(w->d_name))) nazwy.emplace_back(w->d_name);
        ::closedir(d);
    }
    for (const QByteArray& nazwa : nazwy) {
        const int fd = ::openat(katalog, nazwa.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // The user's own regular file that no writer holds locked: nobody writes it any more.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (!tylkoStare || st.st_mtime < granica) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && tenSam(katalog, nazwa, fd) && ::unlinkat(katalog, nazwa.constData(), 0) == 0)
            ++usuniete;
        ::close(fd);
    }
    ::close(katalog);
    return usuniete;
}

void awariaZapisuW(const QByteArray& opis) {
    {
        QMutexLocker l(&blokadaAwarii());
        awarie().clear();
        for (const QByteArray& wpis : opis.split(';')) {
            const qsizetype dwukropek = wpis.lastIndexOf(':');
            if (dwukropek <= 0) continue;
            awarie().append({QFile::decodeName(wpis.left(dwukropek)), wpis.mid(dwukropek + 1)});
        }
    }
    lorq32::awariaZapisu(opis);
}

} // namespace klient
