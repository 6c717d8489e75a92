#pragma once
// Which terminals have a database file open.
//
// Every terminal that works on a database holds, from before it opens the file until it
// ends, a shared lock on the first byte of the file "<database>.terminale" beside it: a
// lock of an open file description, which the system releases however the program ends.
// Whoever swaps the database file for another (the compaction) takes that byte
// exclusively with a try that does not wait: it gets it only when no other terminal has
// the database open, and while it holds it no terminal can open the database. A terminal
// that starts meanwhile waits for the byte and is told that the database is busy when
// the wait runs out.
//
// Terminals that find no database make it one at a time: the one making it holds the
// second byte exclusively (waiting while another terminal holds it), so that the later
// one finds the database made and opens it, and a work file it finds is a leftover of a
// start that was killed, never another terminal's.
//
// The file is opened without following a link, and only a regular file is used; one made
// here takes the database's mode and group, one found keeps its own. Its locks count only
// while its name still names the file locked (StrazBlokad): a terminal whose file was removed
// or replaced takes its locks again on the file the name names now, and the exclusive take
// waits the settling, so that no terminal is missed whose file lost its name meanwhile. The shared lock
// needs only the right to read the file: a terminal that may not write it works, but
// cannot compact.
#include "common/base/StrazBlokad.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/types.h>

namespace klient::db {

// A file that the terminals of a database share beside it (the presence lock, the
// transmission lock), made here, is open to whoever may open the database: it takes the
// database's mode and group, and the group's access where the group may write in the
// database's folder (a database shared by a group, before it is made or opened to the
// group). A file found there keeps its own.
struct WzorPlikuObokBazy {
    mode_t tryb = 0600;
    gid_t grupa = static_cast<gid_t>(-1);
};
WzorPlikuObokBazy WzorObokBazy(const QString& sciezkaBazy);

class ObecnoscTerminala {
public:
    enum class Wynik {
        Zgloszona,   // the terminal is announced
        Zajeta,      // another terminal held the database exclusively for the whole wait
        Blad,        // the file could not be made, opened or locked (bladSystemu(); NieZwyklyPlik
                     // where it is a link or anything else than a regular file)
    };

    ObecnoscTerminala() = default;
    ~ObecnoscTerminala();
    ObecnoscTerminala(const ObecnoscTerminala&) = delete;
    ObecnoscTerminala& operator=(const ObecnoscTerminala&) = delete;

    // Announces this terminal on the database `sciezkaBazy`, waiting at most `limitMs`
    // while another terminal holds it exclusively. Announced on another database, it
    // leaves that one first; announced on this one, it stays as it is.
    Wynik zglos(const QString& sciezkaBazy, int limitMs);
    // Leaves the database.
    void zakoncz();

    // Becomes the only terminal on the announced database, without waiting: true when no
    // other terminal has it open; it is then held exclusively until wspolnie().
    bool wylacznie();
    // Shares the database again after wylacznie().
    void wspolnie();

    // Makes the database alone: waits at most `limitMs` while another terminal makes it.
    // Zgloszona once held, until zalozona(); Blad where the file is open for reading
    // only (EACCES: the exclusive lock needs the right to write it).
    Wynik zakladaj(int limitMs);
    void zalozona();

    // While this terminal deletes recorded booked operations (db/UsuwanieHistorii.h) it holds
    // a third byte shared: a start elsewhere then leaves them to it instead of waiting for
    // their end. A terminal not announced holds nothing.
    void usuwaHistorie(bool usuwa);
    // Another living terminal is deleting recorded booked operations now.
    bool innyUsuwaHistorie() const;

    // errno of the last failure.
    int bladSystemu() const { return blad_; }
    // The file is open for reading only (the user may not write it): enough to work on the
    // database, not to hold it alone.
    bool tylkoOdczyt() const { return tylkoOdczyt_; }

private:
    int plik_ = -1;
    int blad_ = 0;
    bool tylkoOdczyt_ = false;
    QString sciezka_;
    // Held on the file the name names (the watch's check, odnow()): the name, the pattern of
    // a file made again there, and which locks are held beside the shared byte.
    QByteArray nazwa_;
    mode_t tryb_ = 0600;
    gid_t grupa_ = static_cast<gid_t>(-1);
    bool wylaczna_ = false;
    bool zakladana_ = false;
    bool usuwa_ = false;
    std::unique_ptr<StrazBlokady> straz_;
    void odnow();
};

// This program's own presence: the opening of the database announces it.
ObecnoscTerminala& Obecnosc();

// The file of the locks, beside the database.
QString PlikObecnosci(const QString& sciezkaBazy);

// Holds the database exclusively for its life: `jedyny()` tells whether it got it; the
// destructor shares the database again.
class TylkoTenTerminal {
public:
    // Announces this program on `sciezkaBazy` when it is not yet, then tries.
    explicit TylkoTenTerminal(const QString& sciezkaBazy);
    ~TylkoTenTerminal();
    TylkoTenTerminal(const TylkoTenTerminal&) = delete;
    TylkoTenTerminal& operator=(const TylkoTenTerminal&) = delete;
    bool jedyny() const { return jedyny_; }
    // Not the only one because the file could not be used: its errno (0: other terminals
    // have the database open; EACCES: this user may not write the file).
    int blad() const { return blad_; }

private:
    bool jedyny_ = false;
    int blad_ = 0;
};

} // namespace klient::db
