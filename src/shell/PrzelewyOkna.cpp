/*
 * Opens the transfer list from the main window's menu and supplies the dialogs it may call.
 * OknaListyPrzelewow packs each dialog into a function without arguments, and both
 * mnuPrzelewy_Click and pokazArchiwum pass that set to the same list window.
 */
#include "shell/PrzelewyOkna.h"

#include "common/base/Kursor.h"
#include "shell/GlowneOkno.h"
#include "shell/WidokiList.h"
#include "shell/dialogi/MaleDialogi.h"
#include "shell/dialogi/Modalne.h"
#include "transfers/frmDomyslnyTytulPrzelewu.h"
#include "transfers/frmListaPrzelewow.h"
#include "transfers/frmWyborTypuPrzelewu.h"

namespace klient::shell {

namespace {

template <class Okno>
std::function<void()> modalnie(QWidget* rodzic) {
    // The dialog is built anew on each call and destroyed when it closes. The parent is captured
    // as a bare pointer, so it must outlive the returned function.
    return [rodzic] {
        Okno okno(rodzic);
        PokazModalnie(okno);
    };
}

} // namespace

przelewy::OknaListy OknaListyPrzelewow(QWidget* rodzic) {
    przelewy::OknaListy o;
    o.dajTekst = modalnie<frmDajTekst>(rodzic);
    o.pytanie = modalnie<frmPytanie>(rodzic);
    o.podajDate = modalnie<frmPodajDate>(rodzic);
    o.podajZakresDat = modalnie<frmPodajZakresDat>(rodzic);
    o.wybierzTypPrzelewu = modalnie<frmWyborTypuPrzelewu>(rodzic);
    o.domyslnyTytul = modalnie<frmDomyslnyTytulPrzelewu>(rodzic);
    return o;
}

void frmMain::mnuPrzelewy_Click() {
    // The toolbar is refreshed only when PokazPrzelewyDoWyslania returns true.
    if (PokazPrzelewyDoWyslania([this] { przelewy::PokazListePrzelewow(this, OknaListyPrzelewow(this)); }))
        OdnowPasek();
    KursorNormalny();
}

void frmMain::mnuPrzelewyWszystkie_Click() { pokazArchiwum(1); }
void frmMain::mnuPrzelewyZrealizowane_Click() { pokazArchiwum(2); }
void frmMain::mnuPrzelewyOdrzucone_Click() { pokazArchiwum(3); }
void frmMain::mnuPrzelewywRealizacji_Click() { pokazArchiwum(4); }

void frmMain::pokazArchiwum(int rodzaj) {
    PokazPrzelewyArchiwalne(rodzaj, [this] { przelewy::PokazListePrzelewow(this, OknaListyPrzelewow(this)); });
    KursorNormalny();
}

} // namespace klient::shell
