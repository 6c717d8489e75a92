#pragma once
// Whose are the transfers and orders marked -1: the package of the transmission (or of
// the send as a file) that is being prepared or is about to leave.
//
// Rows are marked -1 only under the transmission lock, which every terminal of the
// database shares (Blokada.h), so at any moment they are the package of one attempt: one
// take of the lock by one terminal. The attempt records itself before it marks anything,
// in the setting "Paczka w przygotowaniu": its terminal (this computer and this program
// folder, as a short digest) and the attempt's own name (ProbaBlokady). The rows carry
// no more than -1, as every reader of the queue and the bank's files expect.
//
// Only that attempt gives the rows back to the queue, ties them to its transmission or
// takes them as delivered. After it ended without doing so (killed: its lock is free, or
// held again by this terminal), the terminal that made it gives them back at its next
// start or launch. A package prepared later under the lock puts back first whatever a
// dead attempt of any terminal left at -1: a package leaves only tied to its transmission,
// so those rows never went, and the new package must not carry or tie rows it did not mark.
// Marks left by a version that recorded no owner count as this terminal's.
#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::przelewy {

// This terminal: a digest of the computer's name and the program folder.
QString TenTerminal();

// Before the rows of a new package are marked (under the lock): what a dead attempt left
// at -1 goes back to the queue, and this attempt is recorded as the owner of the package.
// One transaction. Thrown, with nothing changed, while another terminal holds the lock.
void NowaPaczka(db::Polaczenie& p);

// The rows at -1 are this terminal's to give back, tie or settle: marked by this program's
// attempt holding the lock now, or by an earlier attempt of this terminal that is no
// longer alive, or by a version that recorded no owner.
bool PaczkaTegoTerminala(db::Polaczenie& p);

// The rows at -1 were marked by the attempt that holds the lock in this program now.
bool PaczkaTejProby(db::Polaczenie& p);

// The rows at -1 go back to the queue when they are this terminal's (PaczkaTegoTerminala),
// and the package's owner is forgotten. The number of rows given back.
int WycofajPaczke(db::Polaczenie& p);

// The rows at -1 are no longer anybody's package (given back or tied in the caller's
// transaction): the owner is forgotten.
void PaczkaRozliczona(db::Polaczenie& p);

} // namespace klient::przelewy
