#include "transfers/KolejNumeracji.h"

#include "common/base/PlikWspolny.h"
#include "common/base/StrazBlokad.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace klient::przelewy {

namespace {

#ifdef F_OFD_SETLKW

constexpr off_t BajtLicznika = 0;
// Tickets wrap far beyond any queue, inside the file offsets' range.
constexpr std::uint64_t MaskaBiletu = (std::uint64_t(1) << 40) - 1;

qint64 zegarMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

off_t bajtBiletu(std::uint64_t bilet) {
    return static_cast<off_t>(KolejNumeracji::kPierwszyBajtBiletu + static_cast<long long>(bilet & MaskaBiletu));
}

struct flock opisBlokady(short rodzaj, off_t od, off_t bajtow) {
    struct flock f {};
    f.l_type = rodzaj;
    f.l_whence = SEEK_SET;
    f.l_start = od;
    f.l_len = bajtow;
    return f;
}

void zwolnij(int plik, off_t od, off_t bajtow = 1) {
    struct flock f = opisBlokady(F_UNLCK, od, bajtow);
    ::fcntl(plik, F_OFD_SETLK, &f);
}

// The signal that ends a blocked wait at its deadline: its handler does nothing, and being
// installed without SA_RESTART it makes the waiting call return EINTR.
void nicNieRob(int) {}

int sygnalTerminu() {
    static const int sygnal = [] {
        const int s = SIGRTMIN + 2;
        struct sigaction a {};
        a.sa_handler = nicNieRob;
        sigemptyset(&a.sa_mask);
        ::sigaction(s, &a, nullptr);
        return s;
    }();
    return sygnal;
}

// Locks `bajtow` bytes from `od` for writing, blocked in the system until no one holds any
// of them or `termin` (the steady clock's milliseconds) has come; a timer of this thread's
// own ends the wait.
bool zablokuj(int plik, off_t od, qint64 termin, off_t bajtow = 1) {
    struct flock f = opisBlokady(F_WRLCK, od, bajtow);
    if (::fcntl(plik, F_OFD_SETLK, &f) == 0) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    const qint64 zostalo = termin - zegarMs();
    if (zostalo <= 0) return false;

    const int sygnal = sygnalTerminu();
    struct sigevent zdarzenie {};
    zdarzenie.sigev_notify = SIGEV_THREAD_ID;
    zdarzenie.sigev_signo = sygnal;
    zdarzenie._sigev_un._tid = ::gettid();
    timer_t czasomierz;
    if (::timer_create(CLOCK_MONOTONIC, &zdarzenie, &czasomierz) != 0) return false;
    sigset_t tylkoTen, dawne;
    sigemptyset(&tylkoTen);
    sigaddset(&tylkoTen, sygnal);
    ::pthread_sigmask(SIG_UNBLOCK, &tylkoTen, &dawne);
    struct itimerspec kiedy {};
    kiedy.it_value.tv_sec = static_cast<time_t>(zostalo / 1000);
    kiedy.it_value.tv_nsec = static_cast<long>(zostalo % 1000) * 1000000L;
    ::timer_settime(czasomierz, 0, &kiedy, nullptr);
    int wynik;
    // Another signal may end the wait early: it goes on until the deadline.
    do wynik = ::fcntl(plik, F_OFD_SETLKW, &f);
    while (wynik != 0 && errno == EINTR && zegarMs() < termin);
    ::timer_delete(czasomierz);
    ::pthread_sigmask(SIG_SETMASK, &dawne, nullptr);
    return wynik == 0;
}

// A request's slot: the ticket with the kind of number, then the number (0 until given).
struct Slot {
    std::uint64_t opis = 0;
    std::int64_t numer = 0;
};
static_assert(sizeof(Slot) == 16);

std::uint64_t opisProsby(std::uint64_t bilet, int rodzaj) { return (bilet << 8) | static_cast<std::uint64_t>(rodzaj & 0xff); }

off_t miejsceSlotu(std::uint64_t bilet) {
    return static_cast<off_t>(KolejNumeracji::kPierwszySlot +
                              static_cast<long long>(bilet % KolejNumeracji::kSlotow) * static_cast<long long>(sizeof(Slot)));
}

bool zapiszSlot(int plik, std::uint64_t bilet, const Slot& s) {
    return ::pwrite(plik, &s, sizeof s, miejsceSlotu(bilet)) == static_cast<ssize_t>(sizeof s);
}

// Someone holds the byte of the ticket: the terminal holding it still waits for its turn.
bool biletCzeka(int plik, std::uint64_t bilet) {
    struct flock f = opisBlokady(F_WRLCK, bajtBiletu(bilet), 1);
    return ::fcntl(plik, F_OFD_GETLK, &f) == 0 && f.l_type != F_UNLCK;
}

// Takes the next ticket and locks its byte, under the counter's lock; a request (`rodzaj`
// above 0) goes into the ticket's slot before the lock is let go.
bool wezBilet(int plik, qint64 termin, int rodzaj, std::uint64_t& bilet) {
    if (!zablokuj(plik, BajtLicznika, termin)) return false;
    std::uint64_t nastepny = 0;
    if (::pread(plik, &nastepny, sizeof nastepny, 0) != static_cast<ssize_t>(sizeof nastepny)) nastepny = 0;
    bilet = nastepny & MaskaBiletu;
    nastepny = (bilet + 1) & MaskaBiletu;
    // No one holds the byte of a ticket not yet given (unless tickets wrapped onto a living one).
    bool wlasny = ::pwrite(plik, &nastepny, sizeof nastepny, 0) == static_cast<ssize_t>(sizeof nastepny) &&
                  zablokuj(plik, bajtBiletu(bilet), 0);
    if (wlasny && rodzaj > 0) wlasny = zapiszSlot(plik, bilet, Slot{opisProsby(bilet, rodzaj), 0});
    zwolnij(plik, BajtLicznika);
    return wlasny;
}

#endif

} // namespace

KolejNumeracji::KolejNumeracji(const QString& sciezkaBazy, int limitMs, int rodzaj) : rodzaj_(rodzaj) {
#ifdef F_OFD_SETLKW
    if (sciezkaBazy.isEmpty() || rodzaj < 0 || rodzaj > 255) return;
    const QByteArray baza = QFile::encodeName(sciezkaBazy);
    const QByteArray nazwa = baza + ".numery";
    // A file made here takes the database's mode and group.
    struct stat sBazy {};
    const bool jestBaza = ::stat(baza.constData(), &sBazy) == 0;
    const qint64 termin = zegarMs() + (limitMs > 0 ? limitMs : 0);
    // A turn counts only on the file the name still names: one removed or replaced while this
    // terminal waited holds nobody back, and the turn is taken again on the file named now.
    for (int przejscie = 0; przejscie < PrzejsciaPlikuWspolnego; ++przejscie) {
        plik_ = OtworzPlikWspolny(nazwa, O_RDWR, TworzeniePliku::GdyBrak, jestBaza ? (sBazy.st_mode & 0666) : 0600,
                                  jestBaza ? sBazy.st_gid : static_cast<gid_t>(-1));
        if (plik_ < 0) return;
        std::uint64_t bilet = 0;
        // Every terminal of an earlier ticket holds its byte until its turn is over (or it gave
        // up): the turn comes when none of those bytes is held.
        wzieta_ = wezBilet(plik_, termin, rodzaj, bilet) &&
                  (bilet == 0 || zablokuj(plik_, bajtBiletu(0), termin, static_cast<off_t>(bilet)));
        if (wzieta_ && bilet > 0) zwolnij(plik_, bajtBiletu(0), static_cast<off_t>(bilet));
        bilet_ = bilet;
        if (wzieta_ && NazwaWskazuje(nazwa, plik_)) return;
        // Given up, or on a file without its name: the ticket's byte goes at once, so that no
        // one takes a number for it.
        ::close(plik_);
        plik_ = -1;
        if (!wzieta_) return;
        wzieta_ = false;
    }
#else
    (void)sciezkaBazy;
    (void)limitMs;
#endif
}

qint64 KolejNumeracji::podany() const {
#ifdef F_OFD_SETLKW
    if (!wzieta_ || rodzaj_ <= 0) return 0;
    Slot s;
    if (::pread(plik_, &s, sizeof s, miejsceSlotu(bilet_)) != static_cast<ssize_t>(sizeof s)) return 0;
    return s.opis == opisProsby(bilet_, rodzaj_) && s.numer > 0 ? s.numer : 0;
#else
    return 0;
#endif
}

std::vector<KolejNumeracji::Prosba> KolejNumeracji::czekajace() const {
    std::vector<Prosba> wynik;
#ifdef F_OFD_SETLKW
    if (!wzieta_) return wynik;
    std::uint64_t nastepny = 0;
    if (::pread(plik_, &nastepny, sizeof nastepny, 0) != static_cast<ssize_t>(sizeof nastepny)) return wynik;
    nastepny &= MaskaBiletu;
    Slot sloty[kSlotow] {};   // a file of an older program may end before the slots
    if (::pread(plik_, sloty, sizeof sloty, kPierwszySlot) < 0) return wynik;
    // A slot is one ticket's while fewer than kSlotow tickets are out after this one.
    std::uint64_t bilet = (bilet_ + 1) & MaskaBiletu;
    for (int i = 1; i < kSlotow && bilet != nastepny; ++i, bilet = (bilet + 1) & MaskaBiletu) {
        const Slot& s = sloty[bilet % kSlotow];
        const int rodzaj = static_cast<int>(s.opis & 0xff);
        if (rodzaj == 0 || s.numer != 0 || s.opis != opisProsby(bilet, rodzaj)) continue;
        if (biletCzeka(plik_, bilet)) wynik.push_back(Prosba{bilet, rodzaj});
    }
#endif
    return wynik;
}

void KolejNumeracji::podaj(const Prosba& prosba, qint64 numer) const {
#ifdef F_OFD_SETLKW
    if (wzieta_ && numer > 0) zapiszSlot(plik_, prosba.bilet, Slot{opisProsby(prosba.bilet, prosba.rodzaj), numer});
#else
    (void)prosba;
    (void)numer;
#endif
}

KolejNumeracji::~KolejNumeracji() {
    if (plik_ >= 0) ::close(plik_);   // closing the description releases its locks
}

} // namespace klient::przelewy
