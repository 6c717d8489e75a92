#include "transfers/EdycjaZListy.h"

#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/DodajPrzelew.h"
#include "transfers/ZapisListy.h"

namespace klient::przelewy {

void OczyscRachunki(db::Recordset& rs) {
    if (!maBiezacy(rs)) return;
    bool zmiana = false;
    for (const QString& pole : {QStringLiteral("Rachunek_odbiorcy"), QStringLiteral("Rachunek_nadawcy")}) {
        const QString r = rs.tekst(pole);
        if (!r.contains(QLatin1Char(' '))) continue;
        rs.setValue(pole, QString(r).remove(QLatin1Char(' ')));
        zmiana = true;
    }
    if (zmiana) rs.UpdateBatch(db::adAffectCurrent);
}

void Edytuj(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna, bool& edycjaTrwa) {
    if (edycjaTrwa) return;
    edycjaTrwa = true;
    struct Koniec {
        bool& trwa;
        ~Koniec() { trwa = false; }
    } koniec{edycjaTrwa};
    Globalne& g = G();
    Klepsydra();
    if (g.NowyRekord) {
        OknaNowegoPrzelewu nowe;
        nowe.otworzEdytor = okna.otworzEdytor;
        DodajPrzelew(rs, nowe);
    } else if (okna.otworzEdytor) {
        okna.otworzEdytor(QStringLiteral("frmPrzelew"));
    }
    KursorNormalny();
    // From here on each step goes on whatever the one before met.
    try { OczyscRachunki(rs); } catch (...) {}
    if (g.EdycjaAnulowana && g.NowyRekord) {
        try {
            if (maBiezacy(rs) && rs.EditMode() == db::adEditAdd) {
                rs.CancelUpdate();
            } else if (maBiezacy(rs) && rs.rowid() > 0) {
                p.wykonaj(QStringLiteral("DELETE FROM Przelewy WHERE rowid = ? AND Numer_transmisji < 1"), {rs.rowid()});
                if (rs.RecordCount() > 0) rs.MoveNext();
            }
        } catch (...) {}
    }
    g.EdycjaRekordu = g.NowyRekord = g.EdycjaAnulowana = false;
}

} // namespace klient::przelewy
