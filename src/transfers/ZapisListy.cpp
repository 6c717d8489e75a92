/*
 * Stores the pending rows of a result set and their journal lines together. Both ZapiszZmiany
 * forms hand over to ZapiszZmianyJesli, which can ask a condition first and cancels the pending
 * rows on refusal or failure.
 */
#include "transfers/ZapisListy.h"

#include "common/Dziennik.h"
#include "db/Transakcja.h"

namespace klient::przelewy {

void ZapiszZmiany(db::Polaczenie& p, db::Recordset& rs, const QString& wpis, db::AffectEnum zasieg) {
    ZapiszZmiany(p, rs, wpis.isEmpty() ? QStringList() : QStringList{wpis}, zasieg);
}

void ZapiszZmiany(db::Polaczenie& p, db::Recordset& rs, const QStringList& wpisy, db::AffectEnum zasieg) {
    ZapiszZmianyJesli(p, rs, {}, wpisy, zasieg);
}

bool ZapiszZmianyJesli(db::Polaczenie& p, db::Recordset& rs, const std::function<bool()>& wolno,
                       const QStringList& wpisy, db::AffectEnum zasieg) {
    try {
        db::Transakcja t(p);
        if (wolno && !wolno()) {
            t.wycofaj();
            rs.CancelBatch(zasieg);
            return false;
        }
        rs.UpdateBatchWTransakcji(zasieg);
        for (const QString& w : wpisy) ZapiszWDzienniku(p, w);
        t.zatwierdz();
    } catch (...) {
        // `t` was declared inside the try block, so it is already destroyed when the rows are
        // cancelled here.
        rs.CancelBatch(zasieg);
        throw;
    }
    return true;
}

} // namespace klient::przelewy
