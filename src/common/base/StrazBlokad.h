#pragma once
// Locks held on files beside a shared database (the transmission's, the terminals'
// presence, the numbering turns). In a folder the group may write, another user can remove
// or replace such a file while a terminal holds its lock: the lock then sits on a file no
// name leads to, and the next terminal makes a new file and locks that one. So a lock counts
// only while its name still names the file locked (device and inode, a link at the name not
// followed), and a holder whose file lost its name takes its lock again on the file the name
// names now:
//  - each lock held for long registers a check (StrazBlokady); the program's watch runs every
//    check each OdstepStrazyMs, and SprawdzBlokady() runs them at once, at each point where
//    a holder relies on its lock;
//  - a holder that finds the new file's lock taken by someone else marks that file (appends
//    to it, OznaczZajeta), and keeps trying;
//  - a terminal that takes a lock others must not share waits a moment longer than the
//    watch's step (ZajetaPoUstaleniu) and gives the lock up when the file was marked
//    meanwhile: the lock was held before, on a file whose name was taken from it.
#include <QByteArray>

#include <functional>
#include <mutex>
#include <sys/types.h>

namespace klient {

// Whether `sciezka` (a link at its last part not followed) names the file open as `fd`.
bool NazwaWskazuje(const QByteArray& sciezka, int fd);

// How often the program's watch checks the names of the locks held.
inline constexpr int OdstepStrazyMs = 50;

// The lock every check runs under: a holder takes it while it uses or changes the
// descriptor its check may replace.
std::unique_lock<std::recursive_mutex> ZamekStrazy();

// A check registered for as long as the object lives (the holder's lock held).
class StrazBlokady {
public:
    explicit StrazBlokady(std::function<void()> sprawdz);
    ~StrazBlokady();
    StrazBlokady(const StrazBlokady&) = delete;
    StrazBlokady& operator=(const StrazBlokady&) = delete;

private:
    int id_ = 0;
};

// Runs every registered check now.
void SprawdzBlokady();

// Starts the program's watch (a thread running SprawdzBlokady() every OdstepStrazyMs);
// the program calls it once. Test programs do not: their moments are forced.
void UruchomStrazBlokad();

// Marks the file open as `fd` as held by a holder whose own file lost its name.
void OznaczZajeta(int fd);

// Waits the settling: the watch's step three times, time for every holder to check its
// lock's name once.
void CzekajNaUstalenie();

// A lock just taken on the file open as `fd`, whose length was `dlugosc` then: waits the
// settling and tells whether a holder marked the file
// meanwhile. False too when its length cannot be read.
bool ZajetaPoUstaleniu(int fd, off_t dlugosc);
// The file's length now (0 when it cannot be read).
off_t DlugoscPliku(int fd);

// Test programs only: the settling's wait in milliseconds (a test forces the holders'
// checks at the point "blokada-ustalenie" instead); below 0: the program's own.
void UstawUstalenieBlokadyMs(int ms);

} // namespace klient
