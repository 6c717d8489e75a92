#include "accounts/UsuniecieRachunku.h"

#include "common/Dziennik.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

namespace klient::rachunki {

void UsunRachunek(db::Polaczenie& p, const QString& rachunek, qint64 nrRach) {
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Rachunek = ?"), {rachunek});
    p.wykonaj(QStringLiteral("DELETE FROM Biezace WHERE Rachunek = ?"), {rachunek});
    p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = ?"), {nrRach});
    p.wykonaj(QStringLiteral("DELETE FROM Rachunki WHERE NrRach = ?"), {nrRach});
    Do_Dziennika(QStringLiteral("Usunięcie rachunku ") + rachunek);
    t.zatwierdz();
}

} // namespace klient::rachunki
