#pragma once
// The bank's whole answer kept under its transmission's number the moment its last byte
// is written, before anything else runs: `$bank.lrq` gets a second name, `o<n>.lrq` in the
// same program folder (a hard link, which takes no room; a copy through the checked writer
// where the file system has no links). The session's own file is replaced, never written
// in place, by everything that follows (the deciphering, the next package's removal of
// it), so the second name keeps the answer as it came. A program killed before the
// answer is applied finds it at its next start (JestOdpowiedz) and applies it; nothing
// settles that transmission as one without an answer.
#include <QString>

namespace klient::transmisja {

// Keeps `katalog`/$bank.lrq, on the disk, as `katalog`/o<numer>.lrq. Throws BladPliku naming
// the file and the reason when neither the link nor the copy can be made.
void ZachowajOdpowiedz(const QString& katalog, qint64 numer);

} // namespace klient::transmisja
