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
// The terminal whose turn it is also takes the numbers of those waiting behind it, in its
// own write transaction, so that one commit serves a whole queue:
//   - taking its ticket, a terminal writes what it asks for into the ticket's slot (the
//     ring of kSlotow slots of 16 bytes from kPierwszySlot): the ticket with the kind of
//     number, and 0 where the number goes;
//   - the terminal in its turn reads the slots of the later tickets whose bytes are still
//     held, takes their numbers in its transaction and, once it has committed, writes each
//     number into its slot (with the ticket again, so a slot taken meanwhile by another
//     ticket is never read as its own) before its turn ends;
//   - when its turn comes, a terminal whose slot holds its number takes it and is done.
// A terminal that ends before writing the numbers has only left gaps: the numbers were
// committed, no one got them, and those waiting take their own in their turns.
//
// The file is opened without following a symbolic link and used only when it is a regular
// file; a file made here gets the database's mode (so that every terminal of a group sharing
// the folder can take turns, whatever the umask), an existing one keeps its own.
#include <QString>

#include <cstdint>
#include <vector>

namespace klient::przelewy {

class KolejNumeracji {
public:
    // Waits for the turn on the database `sciezkaBazy`, for at most `limitMs`; a `rodzaj`
    // above 0 (at most 255) asks for a number of that kind, which a terminal before it may take.
    KolejNumeracji(const QString& sciezkaBazy, int limitMs, int rodzaj = 0);
    ~KolejNumeracji();
    KolejNumeracji(const KolejNumeracji&) = delete;
    KolejNumeracji& operator=(const KolejNumeracji&) = delete;

    // The turn was taken (false: the file could not be used or the deadline passed).
    bool wzieta() const { return wzieta_; }

    // The number a terminal before this one took for it (0: none; only in the turn).
    qint64 podany() const;

    // What a terminal waiting behind this one asks for.
    struct Prosba {
        std::uint64_t bilet = 0;
        int rodzaj = 0;
    };
    // The requests of the terminals still waiting behind this one, in their order (only in
    // the turn, for the transaction that takes the numbers).
    std::vector<Prosba> czekajace() const;
    // Hands a number to a waiting terminal, once the transaction that took it has committed.
    void podaj(const Prosba& prosba, qint64 numer) const;

    // The byte of the first ticket: the tickets' bytes lie past the counter.
    static constexpr long long kPierwszyBajtBiletu = 4096;
    // The slots of the requests lie between the counter and the tickets' bytes.
    static constexpr long long kPierwszySlot = 64;
    static constexpr int kSlotow = static_cast<int>((kPierwszyBajtBiletu - kPierwszySlot) / 16);

private:
    int plik_ = -1;
    bool wzieta_ = false;
    int rodzaj_ = 0;
    std::uint64_t bilet_ = 0;
};

} // namespace klient::przelewy
