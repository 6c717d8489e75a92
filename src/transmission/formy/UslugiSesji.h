#pragma once
// Puts the program's own services into the hooks of the transmission: the outgoing
// package, the choice of medium and modem, the dial-up connection and the processing of
// the bank's answer with the importers of the bank's tables. Called once at start.
class QWidget;

namespace klient::transmisja {

void UstawUslugiSesji();

// Applies the stored answer of transmission `numer` again (archiwum/b<n>.zip), finishing
// what its stopped processing did not; the rows still marked -1 are stamped only when
// the database names that transmission as the one in progress. True when the answer is
// now in the database.
bool ObrobPonownieTransmisje(QWidget* okno, qint64 numer);

// At start and before a transmission: when the database names a transmission whose
// package went out and whose answer was never applied (the program was stopped), its
// stored answer is offered for processing; what its package carried is never sent
// again: the rows left at -1 take its number (realization) when the answer is not
// applied now, or when no answer came at all. A package file a stopped program left
// (`$klient.lrq`, `$klient.tmp`) is removed first.
// The caller holds the transmission lock.
void DokonczPrzerwanaTransmisje(QWidget* okno);
// The same at the program's start, under the transmission lock when it is free (a
// transmission running on another terminal is left alone), when a transmission is in
// progress or a package file is left.
void DokonczPrzerwanaPrzyStarcie(QWidget* okno);

} // namespace klient::transmisja
