/*
 * Turns a form name into a modal editor on the current row of the given recordset. Three names
 * open windows of this program part directly, other names go to the edytorDyspozycji callback, and
 * without that callback the edit is marked as cancelled. OknaEdytorow wraps the same choice in
 * callbacks for the code that adds a new transfer.
 */
#include "transfers/formy/EdytoryPrzelewow.h"

#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/base/Globalne.h"
#include "transfers/formy/OknoPrzelewu.h"
#include "transfers/formy/PolaFormularza.h"
#include "transfers/formy/frmPrzelewUS.h"

namespace klient::przelewy {

void OtworzEdytorPrzelewu(const QString& formularz, db::Recordset& przelewy, const WyboryEdytora& wybory,
                          QWidget* rodzic) {
    if (formularz == QLatin1String("frmPrzelew")) {
        frmPrzelew okno(przelewy, wybory, rodzic);
        formy::PokazModalnie(okno);
    } else if (formularz == QLatin1String("frmPrzelewUS")) {
        frmPrzelewUS okno(przelewy, wybory, rodzic);
        formy::PokazModalnie(okno);
    } else if (formularz == QLatin1String("frmPrzelewSplitPayment")) {
        frmPrzelewSplitPayment okno(przelewy, wybory, rodzic);
        formy::PokazModalnie(okno);
    } else if (wybory.edytorDyspozycji) {
        wybory.edytorDyspozycji(formularz);
    } else {
        // No editor of that kind in this program: a new row of it is given up.
        G().EdycjaAnulowana = true;
    }
}

OknaNowegoPrzelewu OknaEdytorow(db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic) {
    OknaNowegoPrzelewu okna;
    // The lambda refers to przelewy but holds its own copy of wybory, so the recordset and rodzic
    // must outlive the returned struct, while the caller's wybory need not.
    okna.otworzEdytor = [&przelewy, wybory, rodzic](const QString& formularz) {
        OtworzEdytorPrzelewu(formularz, przelewy, wybory, rodzic);
    };
    if (wybory.wybierzRachunek)
        okna.wybierzRachunek = [wybory](db::Recordset&, const QString&) { wybory.wybierzRachunek(); };
    return okna;
}

} // namespace klient::przelewy
