#pragma once
// The recorded booked operations (db/UsuwanieHistorii.h) finished where the operator waits
// for them, as the start-up after a stopped deletion or reduction: the start-up window says
// what is being finished and how many operations are gone, instead of many silent seconds
// under a busy pointer.
#include "db/Polaczenie.h"

#include <QString>

namespace klient::db {

// db::DokonczUsuwanieHistorii with the start-up window shown while it works (nothing is
// shown when nothing is recorded), its text following the portions, hidden again however it
// ends. Failures are thrown. Returns the rows deleted.
int DokonczUsuwanieHistoriiZKomunikatem(Polaczenie& p);

// At a start: the records a stopped terminal left, finished as above; while another
// terminal is deleting recorded operations (ObecnoscTerminala::innyUsuwaHistorie) they are
// left to it, which goes on until none is left, and the start does not wait for them.
int DokonczZostawioneUsuwanieHistorii(Polaczenie& p);

// The window's text once `usuniete` operations are gone.
QString KomunikatKonczeniaUsuwania(int usuniete);

} // namespace klient::db
