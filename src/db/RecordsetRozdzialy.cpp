/*
 * Attaches child sets to a parent and narrows a child to the rows that belong to the parent's
 * current row. dodajRozdzial() records the link and takes ownership of the child, while Rozdzial()
 * gives it a condition on its linking field and moves it to its first row. The slot last used is
 * kept in the link, so asking again for the same parent row leaves the child's position alone.
 */
#include "db/Recordset.h"

#include "common/base/Bledy.h"
#include "db/Kryterium.h"
#include "db/Polaczenie.h"
#include "db/RecordsetDane.h"

namespace klient::db {

// ---------------------------------------------------------------------------------
// Hierarchy

void Recordset::dodajRozdzial(const QString& nazwa, std::unique_ptr<Recordset> dziecko, const QString& kolumnaRodzica,
                              const QString& kolumnaDziecka) {
    auto r = std::make_unique<Rozdzial_>();
    r->nazwa = nazwa;
    r->dziecko = std::move(dziecko);
    r->poleRodzica = kolumnaRodzica;
    r->poleDziecka = kolumnaDziecka;
    rozdzialy_.push_back(std::move(r));
}

Recordset& Recordset::Rozdzial(const QString& nazwa) {
    wymagajOtwarty();
    for (auto& r : rozdzialy_) {
        if (QString::compare(r->nazwa, nazwa, Qt::CaseInsensitive) != 0) continue;
        Recordset& d = *r->dziecko;
        d.wymagajOtwarty();
        const qint64 rodzic = miejsce_ == Miejsce::Wiersz ? biezacy_ : -1;
        if (rodzic != r->rodzic) {
            QVariant wartosc;
            if (rodzic >= 0 && dane_->wiersze[static_cast<std::size_t>(rodzic)].widoczny())
                wartosc = value(wymagajPole(r->poleRodzica));
            auto w = std::make_shared<Warunek>();
            if (wartosc.isValid() && !wartosc.isNull()) {
                w->kryterium = Kryterium::kompiluj(QLatin1Char('[') + r->poleDziecka + QStringLiteral("] = ?"), d.dane_->pola);
                w->powiazane = w->kryterium->powiaz({wartosc});
            } else {
                // Without a visible parent row or a value to link by, the child shows no rows
                // rather than all of them.
                w->kryterium = Kryterium::kompiluj(QStringLiteral("FALSE"), d.dane_->pola);
                w->powiazane = w->kryterium->powiaz({});
            }
            d.rozdzial_ = std::move(w);
            d.poleRozdzialu_ = r->poleDziecka;
            // Kept for AddNew(), which fills the linking field of a new child row with it.
            d.wartoscRozdzialu_ = wartosc;
            d.maRozdzial_ = true;
            d.zmienioneWlasne();
            d.naIndeks(0);
            r->rodzic = rodzic;
        }
        return d;
    }
    bladRs(BladRs::BrakPola, QStringLiteral("Brak zbioru podrzędnego \"%1\" w %2.").arg(nazwa, nazwa_));
}


} // namespace klient::db
