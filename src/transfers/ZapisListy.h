#pragma once
// Writing what the transfer list's commands changed in its result set: the pending rows
// and the journal line that describes them, in one transaction, all or nothing.
#include "db/Recordset.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace klient::db { class Polaczenie; }

namespace klient::przelewy {

// True when the set stands on a row (neither before the first nor after the last).
inline bool maBiezacy(const db::Recordset& rs) { return rs.otwarty() && !rs.Bof() && !rs.Eof(); }

// Writes the pending rows of `rs` (the current one only with adAffectCurrent) and, when
// `wpis` is not empty, its journal line, in one transaction on `p` (the connection the
// set was opened on). A failure drops the pending changes, so that the set holds only
// what the database holds, and is thrown.
void ZapiszZmiany(db::Polaczenie& p, db::Recordset& rs, const QString& wpis = QString(),
                  db::AffectEnum zasieg = db::adAffectAll);
// The same with one journal line per changed transfer.
void ZapiszZmiany(db::Polaczenie& p, db::Recordset& rs, const QStringList& wpisy,
                  db::AffectEnum zasieg = db::adAffectAll);
// The same when `wolno`, asked inside the transaction before anything is written (so that
// what it reads cannot change before the write), says yes; otherwise nothing is written,
// the pending changes are dropped and false is returned.
bool ZapiszZmianyJesli(db::Polaczenie& p, db::Recordset& rs, const std::function<bool()>& wolno,
                       const QStringList& wpisy, db::AffectEnum zasieg = db::adAffectAll);

} // namespace klient::przelewy
