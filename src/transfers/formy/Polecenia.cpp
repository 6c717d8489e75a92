/*
 * Connects the transfer menu commands to the list window. Each command passes a callback that
 * opens the list with a freshly built OknaListy, a set of closures through which the list opens
 * its dialogs and editors. Those closures keep the bare pointer rodzic, so the parent must outlive
 * the set.
 */
#include "transfers/formy/Polecenia.h"

#include "common/base/Kursor.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "transfers/WidokiList.h"
#include "transfers/formy/EdytoryPrzelewow.h"
#include "transfers/formy/OknaInnychCzesci.h"
#include "transfers/formy/frmDomyslnyTytulPrzelewu.h"
#include "transfers/formy/frmListaPrzelewow.h"
#include "transfers/formy/frmWyborTypuPrzelewu.h"

#include <QWidget>

namespace klient::przelewy {

namespace {

// The window is built anew at each call and destroyed once PokazModalnie returns, so nothing typed
// in it carries over through the window itself.
template <class Okno>
std::function<void()> modalnie(QWidget* rodzic) {
    return [rodzic] {
        Okno okno(rodzic);
        formy::PokazModalnie(okno);
    };
}

// `rodzaj` picks the view: 1 all, 2 realized, 3 rejected, 4 in realization. Always answers Nic,
// unlike mnuPrzelewy.
formy::PoPoleceniu archiwum(QWidget& okno, int rodzaj) {
    PokazPrzelewyArchiwalne(rodzaj, [&okno] { PokazListePrzelewow(&okno, OknaListyPrzelewow(&okno)); });
    KursorNormalny();
    return formy::PoPoleceniu::Nic;
}

} // namespace

OknaListy OknaListyPrzelewow(QWidget* rodzic) {
    OknaListy o;
    o.dajTekst = modalnie<formy::frmDajTekst>(rodzic);
    o.pytanie = modalnie<formy::frmPytanie>(rodzic);
    o.podajDate = modalnie<formy::frmPodajDate>(rodzic);
    o.podajZakresDat = modalnie<formy::frmPodajZakresDat>(rodzic);
    o.wybierzTypPrzelewu = modalnie<frmWyborTypuPrzelewu>(rodzic);
    o.domyslnyTytul = modalnie<frmDomyslnyTytulPrzelewu>(rodzic);
    o.otworzEdytor = [rodzic](const QString& formularz) {
        // The owner is looked up when an editor opens, not when the set is built.
        QWidget* wlasciciel = OknoWlasciciela(rodzic);
        OtworzEdytorPrzelewu(formularz, db::Env().rsdatPrzelewy(), WyboryEdytoraProgramu(wlasciciel), wlasciciel);
    };
    UzupelnijOknaListy(o, rodzic);
    return o;
}

formy::PoPoleceniu mnuPrzelewy(QWidget& okno) {
    const bool pokazana = PokazPrzelewyDoWyslania([&okno] { PokazListePrzelewow(&okno, OknaListyPrzelewow(&okno)); });
    KursorNormalny();
    // Odnow is answered only when PokazPrzelewyDoWyslania returned true; the cursor is reset
    // either way.
    return pokazana ? formy::PoPoleceniu::Odnow : formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuPrzelewyWszystkie(QWidget& okno) { return archiwum(okno, 1); }
formy::PoPoleceniu mnuPrzelewyZrealizowane(QWidget& okno) { return archiwum(okno, 2); }
formy::PoPoleceniu mnuPrzelewyOdrzucone(QWidget& okno) { return archiwum(okno, 3); }
formy::PoPoleceniu mnuPrzelewywRealizacji(QWidget& okno) { return archiwum(okno, 4); }

} // namespace klient::przelewy
