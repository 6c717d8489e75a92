/*
 * Opens the commission summary directly and hands the other windows to their callers as stored
 * functions: the commission dialog and disposition editors through WyboryEdytora, the
 * standing-order list through the account services. The functions run later, so they look up the
 * owner window and the result set at the call, not at the installation.
 */
#include "orders/formy/OknaZlecenStalych.h"
#include "orders/formy/Polecenia.h"

#include "accounts/UslugiRachunkow.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "orders/formy/frmAutowyplata.h"
#include "orders/formy/frmListaZlecenOkresowych.h"
#include "orders/formy/frmNowaLokata.h"
#include "orders/formy/frmPodsumowanieProwizji.h"
#include "orders/formy/frmProwizja.h"
#include "orders/formy/frmZlecenieOkresowe.h"
#include "transfers/formy/OknaInnychCzesci.h"

#include <QWidget>

namespace klient::zlecenia {

formy::PoPoleceniu mnuProwizja(QWidget& okno) {
    frmPodsumowanieProwizji f(&okno);
    formy::PokazModalnie(f);
    return formy::PoPoleceniu::Nic;
}

void UzupelnijWyboryEdytora(przelewy::WyboryEdytora& w, QWidget* rodzic) {
    // `rodzic` is captured as a plain pointer, so it must outlive the functions stored in `w`.
    w.prowizja = [rodzic](Kwota kwota) { return PokazProwizje(kwota, przelewy::OknoWlasciciela(rodzic)); };
    w.edytorDyspozycji = [rodzic](const QString& formularz) {
        QWidget* wlasciciel = przelewy::OknoWlasciciela(rodzic);
        db::Recordset& rs = db::Env().rsdatPrzelewy();
        // The deposit editor takes no choices, so it is opened before they are built. A form name
        // that matches none of the three opens nothing.
        if (formularz == QLatin1String("frmNowaLokata")) {
            frmNowaLokata okno(rs, wlasciciel);
            formy::PokazModalnie(okno);
            return;
        }
        // The editors' own choices (counterparty, account) are the transfer editors' ones.
        const przelewy::WyboryEdytora wybory = przelewy::WyboryEdytoraProgramu(wlasciciel);
        if (formularz == QLatin1String("frmZlecenieOkresowe")) {
            frmZlecenieOkresowe okno(rs, wybory, wlasciciel);
            formy::PokazModalnie(okno);
        } else if (formularz == QLatin1String("frmAutowyplata")) {
            frmAutowyplata okno(rs, wybory, wlasciciel);
            formy::PokazModalnie(okno);
        }
    };
}

void UstawOknaZlecenStalych() {
    rachunki::Uslugi().ListaZlecenOkresowych = [] { PokazZleceniaOkresowe(przelewy::OknoWlasciciela(nullptr)); };
}

} // namespace klient::zlecenia
