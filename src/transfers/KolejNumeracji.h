#pragma once
// Turn-taking of the terminals that take numbers from one database file.
//
// The database's own lock keeps the numbers apart; it does not keep a terminal that
// takes numbers back to back from winning every race for it, so that another terminal
// waits out its whole limit and fails. The turn is kept beside the database in the file
// "<database>.numery" with two one-byte locks of open file descriptions (they are
// released by the system when a terminal ends, however it ends):
//   - a terminal waiting for its turn holds a shared lock on byte 1;
//   - the terminal whose turn it is holds byte 0.
// A terminal first gives way while others wait, then announces itself and waits for
// byte 0. Every wait ends at its deadline; the numbering then goes on under the
// database's lock alone, as it does where the file cannot be made.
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

private:
    int plik_ = -1;
    bool wzieta_ = false;
};

} // namespace klient::przelewy
