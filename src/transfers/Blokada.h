#pragma once
// The transmission lock: only one terminal of a database transmits (or sends its transfers
// as a file) at a time, and while it does nobody changes what it sends. The lock is the
// file `TrwaTran.dat` in the database's folder, where every terminal of the database sees
// it, held with an exclusive flock(2) on an open descriptor for as long as this terminal
// holds it. The kernel frees it when the holder ends, however it ends; a file left behind
// carries no lock and is removed by the next call of any mode. The file is opened as the
// other shared files beside the database are (OtworzPlikWspolny, WzorObokBazy): no link
// followed, a regular file only, made with the database's access for its group. The lock
// counts only while the name names the file locked (StrazBlokad): a holder whose file another
// user removed or replaced takes its lock again on the file named now, a take settles before
// it counts, and a check that finds the lock free looks again after the settling.
#include <QString>

namespace klient::przelewy {

// check (check true): true when a transmission is running here or elsewhere, after the
//     notice "Uwaga trwa transmisja" (another terminal's mail editor saving: says so).
// take (check and release false): false when this terminal now holds the lock; true when
//     it is busy (held elsewhere or already here) or cannot be taken.
// release (check false, release true): gives the lock up; true when a lock file is still
//     there afterwards (another terminal holds it).
// A failure is reported through the error handler ("Przelewy JestTransmisja "), naming the
// file and what to change (a name that holds no regular file is to be removed, a file this
// user may not write is to be given the rights); check and release then answer false, take
// answers true (the caller must not go on as the holder). A check sets `zapisPoczty` (when
// given) to whether its notice named another terminal's mail save.
bool JestTransmisja(bool sprawdz, bool zwolnij, bool* zapisPoczty = nullptr);

// The take, telling why the lock was not taken. Only a failure is shown (as above).
enum class WziecieBlokady {
    Wzieta,               // this terminal now holds the lock
    ZajetaTutaj,          // this program holds it already
    ZajetaGdzieIndziej,   // another process holds it
    Blad,                 // the file could not be used; reported
};
// What the holder takes the lock for, written in the lock's file so that another terminal
// finding it busy can say what is going on.
enum class CelBlokady {
    Transmisja,    // a transmission or a file send ("BLOKADA")
    ZapisPoczty,   // a mail editor's check and save of the request row's mail ("POCZTA")
};
WziecieBlokady WezBlokade(CelBlokady cel = CelBlokady::Transmisja);

// True when another process holds the lock for a mail editor's save (its file says so);
// a file that cannot be read counts as a transmission's.
bool BlokadaZapisuPoczty();

// The take by a command that transmits or sends (the transmission, a stored answer run
// again, the file for the bank): true when this terminal now holds the lock. Otherwise the
// user has been told why: "Uwaga opcja uruchomiona na innym komputerze" only while another
// process holds it, "Uwaga trwa transmisja" while this program does, or the failure.
bool ZajmijBlokade();

// The path of the lock file: TrwaTran.dat in the folder of the database file (of
// KatalogBazy while no database is named, of KatalogProgramu while neither is).
QString PlikBlokady();

// Each take of the lock by this program is one attempt, named by a text never given
// twice; empty while this program holds no lock.
QString ProbaBlokady();

// Nobody holds the lock, this program neither (no notice shown; a failure counts as held).
bool BlokadaWolna();

} // namespace klient::przelewy
