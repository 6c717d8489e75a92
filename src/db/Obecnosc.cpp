#include "db/Obecnosc.h"

#include "common/base/PlikWspolny.h"
#include "common/base/StrazBlokad.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {

namespace {

constexpr off_t BajtObecnosci = 0;
constexpr off_t BajtZakladania = 1;
constexpr off_t BajtUsuwania = 2;

qint64 zegarMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// F_RDLCK, F_WRLCK or F_UNLCK on the byte, without waiting.
bool blokada(int plik, short rodzaj, off_t bajt = BajtObecnosci) {
    struct flock f {};
    f.l_type = rodzaj;
    f.l_whence = SEEK_SET;
    f.l_start = bajt;
    f.l_len = 1;
    return ::fcntl(plik, F_OFD_SETLK, &f) == 0;
}

// Held by another terminal (not a failure of the lock itself).
bool zajetyBajt(int e) { return e == EAGAIN || e == EACCES; }

// Takes the lock, trying again while another terminal holds the byte, for at most
// `limitMs`: 0, or the errno of the last try.
int blokadaCzekajac(int plik, short rodzaj, off_t bajt, int limitMs) {
    const qint64 termin = zegarMs() + std::max(0, limitMs);
    while (!blokada(plik, rodzaj, bajt)) {
        const int e = errno;
        if (!zajetyBajt(e) || zegarMs() >= termin) return e;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

// Rights that allow a read but not a write: the shared lock needs only the read.
bool bezPrawaZapisu(int e) { return e == EACCES || e == EPERM || e == EROFS; }

} // namespace

WzorPlikuObokBazy WzorObokBazy(const QString& sciezkaBazy) {
    WzorPlikuObokBazy w;
    struct stat s {};
    if (::stat(QFile::encodeName(sciezkaBazy).constData(), &s) == 0) {
        w.tryb |= s.st_mode & 0066;
        w.grupa = s.st_gid;
    }
    const QByteArray katalog = QFile::encodeName(QFileInfo(sciezkaBazy).absolutePath());
    if (::stat(katalog.constData(), &s) == 0 && (s.st_mode & S_IWGRP)) {
        w.tryb |= 0060;
        if (w.grupa == static_cast<gid_t>(-1)) w.grupa = s.st_gid;
    }
    return w;
}

QString PlikObecnosci(const QString& sciezkaBazy) { return sciezkaBazy + QStringLiteral(".terminale"); }

ObecnoscTerminala::~ObecnoscTerminala() { zakoncz(); }

ObecnoscTerminala::Wynik ObecnoscTerminala::zglos(const QString& sciezkaBazy, int limitMs) {
    if (plik_ >= 0 && sciezka_ == sciezkaBazy) return Wynik::Zgloszona;
    zakoncz();
    const QByteArray baza = QFile::encodeName(sciezkaBazy);
    const QByteArray sciezka = QFile::encodeName(PlikObecnosci(sciezkaBazy));
    const WzorPlikuObokBazy wzor = WzorObokBazy(sciezkaBazy);
    bool tylkoOdczyt = false;
    int plik = OtworzPlikWspolny(sciezka, O_RDWR, TworzeniePliku::GdyBrak, wzor.tryb, wzor.grupa);
    if (plik < 0 && bezPrawaZapisu(errno)) {
        const int e = errno;
        plik = OtworzPlikWspolny(sciezka, O_RDONLY, TworzeniePliku::Nie, 0);
        tylkoOdczyt = plik >= 0;
        if (plik < 0 && errno == ENOENT) errno = e;   // missing, and it cannot be made
    }
    if (plik < 0) {
        blad_ = errno;
        return Wynik::Blad;
    }
    if (const int e = blokadaCzekajac(plik, F_RDLCK, BajtObecnosci, limitMs)) {
        ::close(plik);
        blad_ = e;
        return zajetyBajt(e) ? Wynik::Zajeta : Wynik::Blad;
    }
    {
        const auto z = ZamekStrazy();
        plik_ = plik;
        tylkoOdczyt_ = tylkoOdczyt;
        sciezka_ = sciezkaBazy;
        nazwa_ = sciezka;
        tryb_ = wzor.tryb;
        grupa_ = wzor.grupa;
    }
    // A file removed or replaced between the open and the lock: held on the one named now.
    odnow();
    straz_ = std::make_unique<StrazBlokady>([this] { odnow(); });
    return Wynik::Zgloszona;
}

void ObecnoscTerminala::odnow() {
    const auto z = ZamekStrazy();
    if (plik_ < 0 || NazwaWskazuje(nazwa_, plik_)) return;
    int plik = OtworzPlikWspolny(nazwa_, tylkoOdczyt_ ? O_RDONLY : O_RDWR,
                                 tylkoOdczyt_ ? TworzeniePliku::Nie : TworzeniePliku::GdyBrak, tryb_, grupa_);
    if (plik < 0) return;   // tried again at the next check
    const bool wzieta = blokada(plik, wylaczna_ ? F_WRLCK : F_RDLCK) &&
                        (!zakladana_ || blokada(plik, F_WRLCK, BajtZakladania)) &&
                        (!usuwa_ || blokada(plik, F_RDLCK, BajtUsuwania)) && NazwaWskazuje(nazwa_, plik);
    if (!wzieta) {
        // Another terminal holds the new file alone: it is told that this one is here.
        if (!tylkoOdczyt_ && zajetyBajt(errno)) OznaczZajeta(plik);
        ::close(plik);
        return;
    }
    ::close(std::exchange(plik_, plik));
}

void ObecnoscTerminala::zakoncz() {
    straz_.reset();
    const auto z = ZamekStrazy();
    if (plik_ >= 0) ::close(plik_);   // closing the description releases its lock
    plik_ = -1;
    tylkoOdczyt_ = false;
    wylaczna_ = false;
    zakladana_ = false;
    usuwa_ = false;
    sciezka_.clear();
}

bool ObecnoscTerminala::wylacznie() {
    off_t dlugosc = 0;
    int plik = -1;
    {
        const auto z = ZamekStrazy();
        odnow();
        if (plik_ < 0) return false;
        // The exclusive lock needs the file open for writing.
        if (tylkoOdczyt_) {
            blad_ = EACCES;
            return false;
        }
        // A failed try leaves the shared lock as it was; a file that lost its name holds nobody.
        if (!blokada(plik_, F_WRLCK)) {
            blad_ = errno;
            return false;
        }
        if (!NazwaWskazuje(nazwa_, plik_)) {
            blokada(plik_, F_RDLCK);
            blad_ = 0;
            return false;
        }
        wylaczna_ = true;
        plik = plik_;
        dlugosc = DlugoscPliku(plik);
    }
    // A terminal whose file lost its name marks this one while it cannot take its share.
    if (!ZajetaPoUstaleniu(plik, dlugosc)) return true;
    wspolnie();
    blad_ = 0;
    return false;
}

void ObecnoscTerminala::wspolnie() {
    const auto z = ZamekStrazy();
    wylaczna_ = false;
    if (plik_ >= 0) blokada(plik_, F_RDLCK);   // the exclusive lock turns shared at once
}

ObecnoscTerminala::Wynik ObecnoscTerminala::zakladaj(int limitMs) {
    const auto z = ZamekStrazy();
    blad_ = plik_ < 0 ? EBADF : tylkoOdczyt_ ? EACCES : 0;
    if (!blad_) blad_ = blokadaCzekajac(plik_, F_WRLCK, BajtZakladania, limitMs);
    zakladana_ = !blad_;
    if (!blad_) return Wynik::Zgloszona;
    return zajetyBajt(blad_) && !tylkoOdczyt_ ? Wynik::Zajeta : Wynik::Blad;
}

void ObecnoscTerminala::zalozona() {
    const auto z = ZamekStrazy();
    zakladana_ = false;
    if (plik_ >= 0) blokada(plik_, F_UNLCK, BajtZakladania);
}

void ObecnoscTerminala::usuwaHistorie(bool usuwa) {
    const auto z = ZamekStrazy();
    if (plik_ < 0) return;
    // A failed take (no such failure is expected of a shared lock beside shared ones) leaves
    // the others to wait for this terminal's deletion, as before the byte.
    usuwa_ = blokada(plik_, usuwa ? F_RDLCK : F_UNLCK, BajtUsuwania) && usuwa;
}

bool ObecnoscTerminala::innyUsuwaHistorie() const {
    const auto z = ZamekStrazy();
    if (plik_ < 0) return false;
    // Locks of this description never conflict with its own test.
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = BajtUsuwania;
    f.l_len = 1;
    return ::fcntl(plik_, F_OFD_GETLK, &f) == 0 && f.l_type != F_UNLCK;
}

ObecnoscTerminala& Obecnosc() {
    static ObecnoscTerminala o;
    return o;
}

TylkoTenTerminal::TylkoTenTerminal(const QString& sciezkaBazy) {
    switch (Obecnosc().zglos(sciezkaBazy, 0)) {
    case ObecnoscTerminala::Wynik::Zgloszona:
        if (Obecnosc().tylkoOdczyt()) {
            blad_ = EACCES;
            break;
        }
        jedyny_ = Obecnosc().wylacznie();
        if (!jedyny_ && !zajetyBajt(Obecnosc().bladSystemu())) blad_ = Obecnosc().bladSystemu();
        break;
    case ObecnoscTerminala::Wynik::Zajeta: break;   // another terminal holds it exclusively
    case ObecnoscTerminala::Wynik::Blad: blad_ = Obecnosc().bladSystemu(); break;
    }
}

TylkoTenTerminal::~TylkoTenTerminal() {
    if (jedyny_) Obecnosc().wspolnie();
}

} // namespace klient::db
