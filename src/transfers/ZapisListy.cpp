#include "transfers/ZapisListy.h"

#include "common/Dziennik.h"
#include "db/Transakcja.h"

namespace klient::przelewy {

void ZapiszZmiany(db::Polaczenie& p, db::Recordset& rs, const QString& wpis, db::AffectEnum zasieg) {
    ZapiszZmiany(p, rs, wpis.isEmpty() ? QStringList() : QStringList{wpis}, zasieg);
}

void ZapiszZmiany(db::Polaczenie& p, db::Recordset& rs, const QStringList& wpisy, db::AffectEnum zasieg) {
    try {
        db::Transakcja t(p);
        rs.UpdateBatchWTransakcji(zasieg);
        for (const QString& w : wpisy) ZapiszWDzienniku(p, w);
        t.zatwierdz();
    } catch (...) {
        rs.CancelBatch(zasieg);
        throw;
    }
}

} // namespace klient::przelewy
