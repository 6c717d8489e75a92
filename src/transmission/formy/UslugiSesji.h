#pragma once
// Puts the program's own services into the hooks of the transmission: the outgoing
// package, the choice of medium and modem, the dial-up connection and the processing of
// the bank's answer with the importers of the bank's tables. Called once at start.
#include <QString>

class QWidget;

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

void UstawUslugiSesji();

// Applies the stored answer of transmission `numer` again (archiwum/b<n>.zip), finishing
// what its stopped processing did not. True when the answer is now in the database.
bool ObrobPonownieTransmisje(QWidget* okno, qint64 numer);
// This terminal can finish the processing of `numer`: its answer is stored here and
// the transmission is still in progress.
bool MoznaDokonczyc(db::Polaczenie& baza, qint64 numer);
// Why the processing of `numer` cannot be run again here, in the operator's words; empty
// when it can (MoznaDokonczyc).
QString DlaczegoNieMoznaDokonczyc(db::Polaczenie& baza, qint64 numer);

// At start and before a transmission: a package file a stopped program left
// (`$klient.lrq`, `$klient.tmp`) is removed first; a package that never left gives its rows
// back to the queue; for each of this terminal's transmissions whose package went out and
// whose answer was never applied (the program was stopped), the stored answer is offered
// for processing, and it stays offered when declined; one without an answer is settled:
// its rows stay in realization and the operator is told. Another terminal's transmissions
// are left alone. The caller holds the transmission lock.
void DokonczPrzerwanaTransmisje(QWidget* okno);
// The same at the program's start, under the transmission lock when it is free (a
// transmission running on another terminal is left alone), when a transmission is in
// progress or a package file is left.
void DokonczPrzerwanaPrzyStarcie(QWidget* okno);

} // namespace klient::transmisja
