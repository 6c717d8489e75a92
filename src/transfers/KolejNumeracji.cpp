#include "transfers/KolejNumeracji.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::przelewy {

namespace {

constexpr off_t BajtKolejki = 0;
constexpr off_t BajtCzekajacych = 1;
// A terminal gives way to the waiting ones for at most this long: one of them that
// stopped on the way must not slow everybody down for the whole limit.
constexpr int UstepowanieMs = 1000;

qint64 zegarMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void pauzaKolejki() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

#ifdef F_OFD_SETLK
bool blokadaBajtu(int plik, short rodzaj, off_t bajt) {
    struct flock f {};
    f.l_type = rodzaj;
    f.l_whence = SEEK_SET;
    f.l_start = bajt;
    f.l_len = 1;
    return ::fcntl(plik, F_OFD_SETLK, &f) == 0;
}

// Another terminal waits for its turn (holds byte 1).
bool ktosCzeka(int plik) {
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = BajtCzekajacych;
    f.l_len = 1;
    return ::fcntl(plik, F_OFD_GETLK, &f) == 0 && f.l_type != F_UNLCK;
}
#endif

} // namespace

KolejNumeracji::KolejNumeracji(const QString& sciezkaBazy, int limitMs) {
#ifdef F_OFD_SETLK
    if (sciezkaBazy.isEmpty()) return;
    // The file takes the database's mode, so every terminal that may write the database (a
    // group sharing its folder) can take its turn here too, whatever the umask.
    const QByteArray baza = QFile::encodeName(sciezkaBazy);
    struct stat sBazy {};
    const mode_t tryb = ::stat(baza.constData(), &sBazy) == 0 ? (sBazy.st_mode & 0666) : 0600;
    plik_ = ::open((baza + ".numery").constData(), O_RDWR | O_CREAT | O_CLOEXEC, tryb);
    if (plik_ < 0) return;
    struct stat sPliku {};
    if (::fstat(plik_, &sPliku) == 0 && sPliku.st_uid == ::geteuid() && (sPliku.st_mode & 0777) != tryb)
        ::fchmod(plik_, tryb);
    const qint64 start = zegarMs();
    const qint64 termin = start + std::max(0, limitMs);
    const qint64 koniecUstepowania = start + std::min(limitMs, UstepowanieMs);
    while (ktosCzeka(plik_) && zegarMs() < koniecUstepowania) pauzaKolejki();
    const bool zapowiedziany = blokadaBajtu(plik_, F_RDLCK, BajtCzekajacych);
    for (;;) {
        if (blokadaBajtu(plik_, F_WRLCK, BajtKolejki)) {
            wzieta_ = true;
            break;
        }
        if (zegarMs() >= termin) break;
        pauzaKolejki();
    }
    if (zapowiedziany) blokadaBajtu(plik_, F_UNLCK, BajtCzekajacych);
#else
    (void)sciezkaBazy;
    (void)limitMs;
#endif
}

KolejNumeracji::~KolejNumeracji() {
    if (plik_ >= 0) ::close(plik_);   // closing the description releases its locks
}

} // namespace klient::przelewy
