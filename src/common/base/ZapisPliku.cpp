#include "common/base/ZapisPliku.h"

#include "common/base/Bledy.h"
#include "common/base/Lorq32.h"
#include "common/base/Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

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

void synchronizujFolder(const QString& plik) {
    const int d = ::open(QFile::encodeName(QFileInfo(plik).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    ::fsync(d);
    ::close(d);
}

} // namespace

QString NazwaObok(const QString& cel, const QString& przyrostek) {
    const QByteArray sciezka = QFile::encodeName(cel);
    const QByteArray dodatek = QFile::encodeName(przyrostek);
    const qsizetype poczatek = sciezka.lastIndexOf('/') + 1;
    const qsizetype najwiecej = NAME_MAX - dodatek.size();
    qsizetype koniec = sciezka.size();
    if (koniec - poczatek > najwiecej) {
        koniec = poczatek + najwiecej;
        // Not inside a character of several bytes.
        while (koniec > poczatek && (static_cast<unsigned char>(sciezka[koniec]) & 0xC0) == 0x80) --koniec;
    }
    return QFile::decodeName(sciezka.left(koniec) + dodatek);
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
    default: p = QStringLiteral("zapis pliku nie powiódł się"); break;
    }
    return p + QStringLiteral(" (opis systemu: ") + QString::fromLocal8Bit(std::strerror(kod)) + QLatin1Char(')');
}

ZapisPliku::ZapisPliku(const QString& sciezka, bool prywatny) : cel_(sciezka), miejsce_(sciezka) {
    // A link chosen as the name of a user's file is written through, not replaced: the new
    // file goes where the link leads. A private file never goes through a link: one found
    // at its name is replaced and lends it nothing.
    for (int glebokosc = 0; !prywatny && glebokosc < 40; ++glebokosc) {
        const QFileInfo fi(miejsce_);
        if (!fi.isSymLink()) break;
        miejsce_ = fi.symLinkTarget();
    }
    struct stat st;
    const QByteArray cel = QFile::encodeName(miejsce_);
    const bool stoi = ::lstat(cel.constData(), &st) == 0;
    // Nothing is written for a name a file can never be put at.
    if (stoi && S_ISDIR(st.st_mode)) throw BladPliku(75, tekstBledu(cel_, EISDIR), QStringLiteral("ZapisPliku"));
    const bool jest = stoi && S_ISREG(st.st_mode);
    // A file the user may not write is not replaced, though the folder would let a new one
    // take its place.
    if (jest && ::faccessat(AT_FDCWD, cel.constData(), W_OK, AT_EACCESS) != 0)
        throw BladPliku(75, tekstBledu(cel_, errno), QStringLiteral("ZapisPliku"));
    const mode_t tryb = jest ? (st.st_mode & 07777) : (prywatny ? 0600 : 0666);
    int kod = 0;
    fd_ = nowyPlikRoboczy(tryb, tymczasowy_, kod);
    if (fd_ < 0) throw BladPliku(75, tekstBledu(cel_, kod), QStringLiteral("ZapisPliku"));
    // An existing target's group (a folder shared by a group) and mode pass on as they
    // are, not through the umask; the group first, as a change of group clears set-id bits.
    if (jest) {
        (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd_, tryb);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// A new work file beside the target, under a fresh name.
int ZapisPliku::nowyPlikRoboczy(mode_t tryb, QString& nazwa, int& kod) const {
    int fd = -1;
    for (int proba = 0; proba < 16 && fd < 0; ++proba) {
        nazwa = NazwaObok(miejsce_, QStringLiteral(".~") + QString::fromLatin1(random().bajty(6).toHex()));
        fd = ::open(QFile::encodeName(nazwa).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, tryb);
        kod = errno;
        if (fd < 0 && kod != EEXIST) break;
    }
    return fd;
}

ZapisPliku::~ZapisPliku() { porzuc(); }

void ZapisPliku::porzuc() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(QFile::encodeName(tymczasowy_).constData());
}

bool ZapisPliku::niepowodzenie(int kod) {
    if (blad_.isEmpty()) blad_ = tekstBledu(cel_, kod);
    setErrorString(blad_);
    return false;
}

namespace {

// A file of hundreds of megabytes left to the system's write-back would go to the disk
// whole at the commit's sync, a second or more in which every other terminal's commit
// waits for the same disk. So every few megabytes that reached the file are sent to the
// disk at once and the portion before them waited for: the file reaches the disk as it is
// written. Only advice to the system; the commit still syncs the file. `wyslane`: the
// file's bytes whose write-back was started, `poprzednia` where the portion before began.
// `bezCzekania`: the portion before is left for ZapisPliku::poczekajNaDysk().
constexpr off_t Porcja = 8 << 20;
void oddajPorcje(int fd, off_t& wyslane, off_t& poprzednia, bool bezCzekania = false) {
#ifdef Q_OS_LINUX
    const off_t koniec = ::lseek(fd, 0, SEEK_CUR);
    if (koniec < 0 || koniec - wyslane < Porcja) return;
    if (!bezCzekania && wyslane > poprzednia)
        ::sync_file_range(fd, poprzednia, wyslane - poprzednia,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    ::sync_file_range(fd, wyslane, koniec - wyslane, SYNC_FILE_RANGE_WRITE);
    poprzednia = wyslane;
    wyslane = koniec;
#else
    (void)fd, (void)wyslane, (void)poprzednia, (void)bezCzekania;
#endif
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
                oddajPorcje(cel, wyslane, poprzednia);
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
        oddajPorcje(cel, wyslane, poprzednia);
    }
    return 0;
}

// Whether `n` bytes of `a` from `odA` equal those of `b` from `odB` (read back from the files).
bool teSameBajty(int a, qint64 odA, int b, qint64 odB, qint64 n) {
    constexpr qint64 Blok = 1 << 20;
    QByteArray x(static_cast<qsizetype>(std::min(n, Blok)), Qt::Uninitialized), y(x.size(), Qt::Uninitialized);
    while (n > 0) {
        const auto k = static_cast<size_t>(std::min<qint64>(n, x.size()));
        if (::pread(a, x.data(), k, odA) != static_cast<ssize_t>(k) || ::pread(b, y.data(), k, odB) != static_cast<ssize_t>(k) ||
            std::memcmp(x.constData(), y.constData(), k) != 0)
            return false;
        odA += static_cast<qint64>(k);
        odB += static_cast<qint64>(k);
        n -= static_cast<qint64>(k);
    }
    return true;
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
    const int z = ::open(QFile::encodeName(tymczasowy_).constData(), O_RDONLY | O_CLOEXEC);
    if (z < 0) {
        niepowodzenie(errno);
        zglos();
    }
    QString nazwa;
    int kod = 0;
    const int nowy = nowyPlikRoboczy(st.st_mode & 07777, nazwa, kod);
    if (nowy < 0) {
        ::close(z);
        niepowodzenie(kod);
        zglos();
    }
    (void)::fchown(nowy, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(nowy, st.st_mode & 07777);
    const bool przepisany = przepisz(z, nowy, nazwa, zamiany, st.st_size);
    ::close(z);
    if (!przepisany) {
        ::close(nowy);
        ::unlink(QFile::encodeName(nazwa).constData());
        zglos();
    }
    // The new file read back whole: only now does the one it was copied from go.
    ::close(fd_);
    ::unlink(QFile::encodeName(tymczasowy_).constData());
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

// The file `z` of `rozmiar` bytes with `zamiany` into `nowy` (at `nazwa`), then read back
// and compared.
bool ZapisPliku::przepisz(int z, int nowy, const QString& nazwa, const std::vector<ZamianaBajtow>& zamiany, qint64 rozmiar) {
    if (awariaW(cel_, "zapis")) return niepowodzenie(ENOSPC);
    qint64 miejsce = 0;
    off_t wyslane = 0, poprzednia = 0;
    for (const ZamianaBajtow& r : zamiany) {
        if (const int kod = kopiujZakres(z, nowy, miejsce, r.od, wyslane, poprzednia)) return niepowodzenie(kod);
        if (const int kod = piszDo(nowy, r.bajty.constData(), r.bajty.size())) return niepowodzenie(kod);
        miejsce = r.do_;
    }
    if (const int kod = kopiujZakres(z, nowy, miejsce, rozmiar, wyslane, poprzednia)) return niepowodzenie(kod);
    // On the disk (the portions before the last are already), and read back from it through
    // a descriptor of its own (the work file is opened for writing only). The commit still
    // syncs the file whole.
#ifdef Q_OS_LINUX
    if (::sync_file_range(nowy, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
        return niepowodzenie(errno);
#else
    if (::fdatasync(nowy) != 0) return niepowodzenie(errno);
#endif
    const int c = ::open(QFile::encodeName(nazwa).constData(), O_RDONLY | O_CLOEXEC);
    if (c < 0) return niepowodzenie(errno);
    ::posix_fadvise(c, 0, 0, POSIX_FADV_DONTNEED);
    bool zgodny = true;
    qint64 wNowym = 0;
    miejsce = 0;
    QByteArray bajty;
    for (const ZamianaBajtow& r : zamiany) {
        bajty.resize(r.bajty.size());
        zgodny = zgodny && teSameBajty(z, miejsce, c, wNowym, r.od - miejsce) &&
                 ::pread(c, bajty.data(), static_cast<size_t>(bajty.size()), wNowym + r.od - miejsce) == bajty.size() &&
                 bajty == r.bajty;
        wNowym += r.od - miejsce + r.bajty.size();
        miejsce = r.do_;
    }
    struct stat st;
    zgodny = zgodny && teSameBajty(z, miejsce, c, wNowym, rozmiar - miejsce) && ::fstat(c, &st) == 0 &&
             st.st_size == wNowym + rozmiar - miejsce;
    ::close(c);
    return zgodny || niepowodzenie(EIO);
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
        oddajDyskowi();
    }
    return n;
}

void ZapisPliku::oddajDyskowi() { oddajPorcje(fd_, wyslane_, poprzednia_, odlozone_); }

void ZapisPliku::poczekajNaDysk() {
#ifdef Q_OS_LINUX
    if (!odlozone_) {
        odlozone_ = true;
        czekana_ = poprzednia_;   // what came before was waited for as it was written
    }
    if (fd_ >= 0 && poprzednia_ > czekana_)
        ::sync_file_range(fd_, czekana_, poprzednia_ - czekana_,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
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

void ZapisPliku::zatwierdz() {
    if (!utrwalony_ || fd_ < 0 || !blad_.isEmpty()) utrwal();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        niepowodzenie(errno);
        ::unlink(QFile::encodeName(tymczasowy_).constData());
        zglos();
    }
    if (::rename(QFile::encodeName(tymczasowy_).constData(), QFile::encodeName(miejsce_).constData()) != 0) {
        niepowodzenie(errno);
        ::unlink(QFile::encodeName(tymczasowy_).constData());
        zglos();
    }
    synchronizujFolder(miejsce_);
    QIODevice::close();
}

void ZapiszCalyPlik(const QString& sciezka, const QByteArray& dane, bool prywatny) {
    ZapisPliku z(sciezka, prywatny);
    z.zapisz(dane);
    z.zatwierdz();
}

void SprawdzZapisany(const QString& sciezka, const QByteArray& dane) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw BladPliku(75, QStringLiteral("Nie można odczytać pliku %1: %2").arg(QDir::toNativeSeparators(sciezka), f.errorString()),
                        QStringLiteral("ZapisPliku"));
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
