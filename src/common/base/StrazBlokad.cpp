/*
 * Keeps a registry of checks by id and runs them under one process-wide mutex, from the watch's
 * thread or from a direct call. Registering and removing take the same mutex, so a check is not
 * removed by one thread while another runs it. A mark is seen as growth of the file: its length
 * after the wait is compared with the one read before.
 */
#include "common/base/StrazBlokad.h"

#include "common/base/PunktPrzerwania.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient {

namespace {

// Never destroyed: the watch's thread may still run while the program ends.
std::recursive_mutex& zamek() {
    // Recursive, because a check runs with it held and may end a registration, which takes it
    // again.
    static auto* z = new std::recursive_mutex;
    return *z;
}

std::map<int, std::function<void()>>& sprawdzenia() {
    static auto* s = new std::map<int, std::function<void()>>;
    return *s;
}

int nastepnyId = 0;
int ustalenieMs = -1;

constexpr char Znak[] = "ZAJETA\r\n";

} // namespace

bool NazwaWskazuje(const QByteArray& sciezka, int fd) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::fstatat(AT_FDCWD, sciezka.constData(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::unique_lock<std::recursive_mutex> ZamekStrazy() { return std::unique_lock(zamek()); }

StrazBlokady::StrazBlokady(std::function<void()> sprawdz) {
    const auto z = ZamekStrazy();
    id_ = ++nastepnyId;
    sprawdzenia().emplace(id_, std::move(sprawdz));
}

StrazBlokady::~StrazBlokady() {
    const auto z = ZamekStrazy();
    sprawdzenia().erase(id_);
}

void SprawdzBlokady() {
    const auto z = ZamekStrazy();
    // A check may end its own registration (a lock given up): each is looked up afresh.
    for (int id = 0;;) {
        // Ids start at 1 and only grow, so the search goes on correctly after an erase, and a
        // check added during the pass is run in it too.
        const auto i = sprawdzenia().upper_bound(id);
        if (i == sprawdzenia().end()) break;
        id = i->first;
        // The copy keeps the function alive if the check erases its own entry.
        const std::function<void()> sprawdz = i->second;
        sprawdz();
    }
}

void UruchomStrazBlokad() {
    static std::once_flag raz;
    std::call_once(raz, [] {
        std::thread([] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(OdstepStrazyMs));
                SprawdzBlokady();
            }
        }).detach();
    });
}

void OznaczZajeta(int fd) {
    struct stat s {};
    // Written at the current end without the closing zero byte: an empty file grows to 8 bytes.
    if (::fstat(fd, &s) == 0) (void)::pwrite(fd, Znak, sizeof Znak - 1, s.st_size);
}

off_t DlugoscPliku(int fd) {
    struct stat s {};
    return ::fstat(fd, &s) == 0 ? s.st_size : 0;
}

void CzekajNaUstalenie() {
    punktPrzerwania("blokada-ustalenie");
    // By default 3 * 50 = 150 ms; a set value of 0 skips the sleep.
    const int ms = ustalenieMs >= 0 ? ustalenieMs : 3 * OdstepStrazyMs;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool ZajetaPoUstaleniu(int fd, off_t dlugosc) {
    CzekajNaUstalenie();
    struct stat s {};
    return ::fstat(fd, &s) == 0 && s.st_size > dlugosc;
}

void UstawUstalenieBlokadyMs(int ms) { ustalenieMs = ms; }

} // namespace klient
