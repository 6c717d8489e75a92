#pragma once
// Turn-taking of the terminals that take numbers from one database file.
//
// The database's own lock keeps the numbers apart; it does not keep a terminal that
// takes numbers back to back from winning every race for it, so that another terminal
// waits out its whole limit and fails. The turns are kept beside the database in the file
// "<database>.numery", first come first served, with locks of open file descriptions (the
// system releases them when a terminal ends, however it ends):
//   - the file's first eight bytes hold the next ticket; byte 0 locked is the right to
//     take one (held for a read and a write);
//   - the terminal holding ticket t locks its own byte (kPierwszyBajtBiletu + t) while it
//     waits and while its turn lasts;
//   - its turn comes when no byte of an earlier ticket is held: every terminal before it
//     has ended its turn, given up, or ended.
// Every wait blocks in the system (no polling) and ends at its deadline; the numbering then
// goes on under the database's lock alone, as it does where the file cannot be used.
//
// The file is opened without following a symbolic link and used only when it is a regular
// file; a file made here gets the database's mode (so that every terminal of a group sharing
// the folder can take turns, whatever the umask), an existing one keeps its own.
#include <QString>

namespace klient::przelewy {

class KolejNumeracji {
public:
    // Waits for the turn on the database `sciezkaBazy`, for at most `limitMs`.
    KolejNumeracji(const QString& sciezkaBazy, int limitMs);
    ~KolejNumeracji();
    KolejNumeracji(const KolejNumeracji&) = delete;
    KolejNumeracji& operator=(const KolejNumeracji&) = delete;

    // The turn was taken (false: the file could not be used or the deadline passed).
    bool wzieta() const { return wzieta_; }

    // The byte of the first ticket: the tickets' bytes lie past the counter.
    static constexpr long long kPierwszyBajtBiletu = 4096;

private:
    int plik_ = -1;
    bool wzieta_ = false;
};

} // namespace klient::przelewy
