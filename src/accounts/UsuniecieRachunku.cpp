/*
 * Removes an account in two stages: one transaction marks its history and deletes the other rows,
 * then the marked history is removed.
 */
#include "accounts/UsuniecieRachunku.h"

#include "common/Dziennik.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"

namespace klient::rachunki {

void UsunRachunek(db::Polaczenie& p, const QString& rachunek, qint64 nrRach) {
    {
        db::Transakcja t(p);
        Do_Dziennika(QStringLiteral("Usunięcie rachunku ") + rachunek);
        db::OznaczHistorieDoUsuniecia(p, rachunek);
        p.wykonaj(QStringLiteral("DELETE FROM Biezace WHERE Rachunek = ?"), {rachunek});
        p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE NrRach = ?"), {nrRach});
        p.wykonaj(QStringLiteral("DELETE FROM Rachunki WHERE NrRach = ?"), {nrRach});
        db::punktPrzerwania("usuniecie-rachunku");
        // The marking and the three deletions take effect together here; an exception before this
        // line skips it.
        t.zatwierdz();
    }
    // Runs after the block has closed the transaction, because the history is removed outside it.
    db::DokonczUsuwanieHistorii(p);
}

} // namespace klient::rachunki
