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
    // The new row's own key: rows stored before the editor opened are never touched
    // by the clean-up below, whatever row is current when the editor has closed.
    const qint64 ostatniPrzed = g.NowyRekord ? p.wartosc(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Przelewy")).toLongLong() : 0;
    qint64 numerNowego = -1;
    if (g.NowyRekord) {
        OknaNowegoPrzelewu nowe;
        if (okna.otworzEdytor)
            nowe.otworzEdytor = [&](const QString& formularz) {
                if (maBiezacy(rs)) numerNowego = rs.liczba(QStringLiteral("Numer_przelewu"));
                okna.otworzEdytor(formularz);
            };
        DodajPrzelew(rs, nowe);
    } else if (okna.otworzEdytor) {
        okna.otworzEdytor(QStringLiteral("frmPrzelew"));
    }
    KursorNormalny();
    // From here on each step goes on whatever the one before met.
    if (g.EdycjaAnulowana && g.NowyRekord) {
        try {
            // The editor drops a cancelled new row itself; a row still pending goes here,
            // and one stored during this editing goes by its key.
            if (maBiezacy(rs) && rs.EditMode() == db::adEditAdd) rs.CancelUpdate();
            else if (numerNowego >= 0)
                p.wykonaj(QStringLiteral("DELETE FROM Przelewy WHERE rowid > ? AND Numer_przelewu = ? AND COALESCE(Numer_transmisji, 0) < 1"),
                          {ostatniPrzed, numerNowego});
        } catch (...) {}
    }
    try { OczyscRachunki(rs); } catch (...) {}
    g.EdycjaRekordu = g.NowyRekord = g.EdycjaAnulowana = false;
}

} // namespace klient::przelewy
