#pragma once
// The row of `Transmisje` that records one transmission, as its first writer makes it:
// the answer's processing, the transfers' file for the bank, a transmission settled
// without its answer.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace klient::db { class Polaczenie; }

namespace klient {

// Inserts the row of `numer` (this program's version, `przelewy` transfers, every other
// count, flag and the connection's time 0), inside the caller's transaction.
void WstawWierszTransmisji(db::Polaczenie& p, qint64 numer, const QDate& data, const QString& czas, const QString& opis,
                           int przelewy = 0);
// Writes into the row of `numer` the counts of the transfers and orders tied to it, when
// no processing wrote the package's counts (the row is not 'OK', its counts and the
// connection's time are 0).
void PoliczPaczkeTransmisji(db::Polaczenie& p, qint64 numer);

} // namespace klient
