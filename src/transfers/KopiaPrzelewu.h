#pragma once
// A new row of `Przelewy` made as a copy of another: every column of the source that is
// not empty (neither NULL nor the empty text) is copied, then the given columns take
// their own values (a null QVariant writes NULL). The table has no counter column, so a
// row copies column by column.
#include <QString>
#include <QVariant>

#include <map>

namespace klient::db { class Polaczenie; }

namespace klient::przelewy {

// Column name (any case) -> value of the copy.
using WartosciKopii = std::map<QString, QVariant>;

// The columns of a copy that starts afresh in the queue: number `numer`, waiting, not
// sent, unsigned, unmarked, without status text or withdrawal request.
WartosciKopii NowyWKolejce(qint64 numer);

// Inserts the copy of the row with `rowid`; returns the new row's rowid. Throws BladBazy
// when the source row is gone.
qint64 WstawKopiePrzelewu(db::Polaczenie& p, qint64 rowid, const WartosciKopii& ustalone);

} // namespace klient::przelewy
