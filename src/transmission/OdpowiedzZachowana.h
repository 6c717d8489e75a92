#pragma once
// The bank's whole answer kept under its transmission's number the moment its last byte
// is written, before anything else runs: `$bank.lrq` is renamed `o<n>.lrq` in the same
// program folder (one step, which also replaces an older file of that name whole), and
// then has its own name again, as a second name of the same file (a hard link, which takes
// no room) or, where the file system has no links, a copy through the checked writer. So
// at every moment the whole answer stands under one of the two names. The session's own
// file is replaced, never written in place, by everything that follows (the deciphering,
// the next package's removal of it), so the second name keeps the answer as it came. A
// program killed before the answer is applied finds it at its next start (JestOdpowiedz)
// and applies it; nothing settles that transmission as one without an answer.
//
// When the bank begins to answer, the session notes which transmission's answer
// `$bank.lrq` is about to hold and how many bytes make it whole (`$bank.zap`); a kill
// after the last byte and before the rename leaves the whole answer under the session's
// name, and the start keeps it under the number then.
#include <QByteArray>
#include <QString>

#include <functional>

namespace klient::transmisja {

// Before `katalog`/$bank.lrq is made for the answer of transmission `numer`, announced as
// `rozmiar` bytes. Throws BladPliku when the note cannot be written.
void ZapowiedzOdpowiedz(const QString& katalog, qint64 numer, qint64 rozmiar);

// Keeps `katalog`/$bank.lrq, on the disk, as `katalog`/o<numer>.lrq, and $bank.lrq as a
// second name of it. Throws BladPliku naming the file and the reason when a step fails;
// once the rename is done the answer stays kept under the number whatever fails after it.
void ZachowajOdpowiedz(const QString& katalog, qint64 numer);

// A whole answer of transmission `numer` that the session left as `katalog`/$bank.lrq (its
// size the one announced for it) kept as ZachowajOdpowiedz keeps it. True when it was.
// Throws BladPliku as ZachowajOdpowiedz does.
bool ZachowajPozostawionaOdpowiedz(const QString& katalog, qint64 numer);

// The note of the announced answer goes (the next package's preparation).
void UsunZapowiedzOdpowiedzi(const QString& katalog);

// Tests: the call that gives a file a second name (link(2)'s arguments and result), so
// that a file system without hard links can be had; empty: the system's link().
std::function<int(const QByteArray&, const QByteArray&)>& DrugaNazwaPliku();

} // namespace klient::transmisja
