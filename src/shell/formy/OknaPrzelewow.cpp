/*
 * Connects the transfer windows with choosers, printing and signing that belong to other
 * subsystems. UstawOknaPrzelewow hands over two functions that fill a set of callbacks for a given
 * parent window, one set for the editors and one for the list, and then installs the callbacks
 * that accounts and authorization need from each other. Data passes between the callbacks partly
 * as return values and partly through the shared globals TrybOkna and WybranyNrRach, so the order
 * of reading and writing them matters.
 */
#include "shell/formy/OknaPrzelewow.h"

#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmWyborRachunkuWN.h"
#include "authorization/formy/frmAutoryzacje.h"
#include "authorization/formy/frmAutoryzujPrzelewy.h"
#include "authorization/formy/frmPinRSA.h"
#include "authorization/formy/frmWybierzOperatora.h"
#include "common/base/Globalne.h"
#include "common/formy/Modalne.h"
#include "counterparties/formy/Wybor.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "exchange/formy/PlikiListy.h"
#include "printing/DrukujPrzelew.h"
#include "orders/formy/OknaZlecenStalych.h"
#include "printing/WydrukiPrzelewow.h"
#include "transfers/formy/OknaInnychCzesci.h"

namespace klient::shell {

namespace {

// The debit-account chooser in its debit mode; the kind of window the caller had set
// (TrybOkna) stays as it was.
void wybierzRachunekWN(QWidget* rodzic) {
    Globalne& g = G();
    // The list callbacks below use TrybOkna for their own purposes, so the value must survive a
    // choice made from the editor.
    const int tryb = g.TrybOkna;
    rachunki::wybierzRachunek(rodzic, 1);
    g.TrybOkna = tryb;
}

void wyboryEdytora(przelewy::WyboryEdytora& w, QWidget* rodzic) {
    using przelewy::OknoWlasciciela;
    // OknoWlasciciela is asked when the chooser opens, not when the callback is installed. The
    // callbacks keep a bare pointer to rodzic, which must still be alive when they run.
    w.wybierzKontrahenta = [rodzic] { return kontrahenci::kontrahentDoPrzelewu(OknoWlasciciela(rodzic)); };
    w.wybierzPlatnika = [rodzic] { return kontrahenci::platnikDoPrzelewu(OknoWlasciciela(rodzic)); };
    w.wybierzRachunek = [rodzic] { wybierzRachunekWN(OknoWlasciciela(rodzic)); };
    w.drukuj = [] { wydruki::DrukujPrzelew(db::Env().rsdatPrzelewy(), QStringLiteral("AC")); };
    zlecenia::UzupelnijWyboryEdytora(w, rodzic);
}

void oknaListy(przelewy::OknaListy& o, QWidget* rodzic) {
    using przelewy::OknoWlasciciela;
    o.wybierzOperatora = [rodzic] {
        // The chosen operator is handed back through TrybOkna. When nothing is chosen the old
        // value stays.
        if (const auto n = autoryzacja::WybierzOperatora(OknoWlasciciela(rodzic), db::Env().dbBaza())) G().TrybOkna = *n;
    };
    o.wybierzRachunek = [rodzic] { rachunki::wybierzRachunek(OknoWlasciciela(rodzic), G().TrybOkna); };
    // A cancelled choice gives nullopt, which the caller can tell apart from a counterparty whose
    // name or account is empty.
    o.wybierzKontrahenta = [rodzic]() -> std::optional<std::pair<QString, QString>> {
        const auto k = kontrahenci::kontrahentDoPrzelewu(OknoWlasciciela(rodzic));
        if (!k) return std::nullopt;
        return std::pair{k->value(QStringLiteral("Nazwa_1")).toString(), k->value(QStringLiteral("Rachunek")).toString()};
    };
    o.wydruki = wydruki::WydrukiListyPrzelewow();
    o.podajPinKlucza = [rodzic] { autoryzacja::PodajPinKlucza(OknoWlasciciela(rodzic)); };
    o.autoryzuj = [rodzic](int slot) {
        db::EnvTQ& env = db::Env();
        autoryzacja::PodpiszPrzelewy(OknoWlasciciela(rodzic), env.dbBaza(), env.rsdatPrzelewy(), slot);
    };
    wymiana::UstawPlikiListy(o);
}

} // namespace

void UstawOknaPrzelewow() {
    przelewy::ustawOknaInnychCzesci({&wyboryEdytora, &oknaListy});
    zlecenia::UstawOknaZlecenStalych();
    autoryzacja::ustawWyborRachunku([](QWidget* rodzic) -> std::optional<std::pair<QString, qint64>> {
        const auto r = rachunki::wybierzRachunek(rodzic, 0);
        if (!r) return std::nullopt;
        // The chooser returns only the account text. The number is taken from WybranyNrRach
        // straight away, before another choice can change it.
        return std::pair{*r, G().WybranyNrRach};
    });
    rachunki::Uslugi().OperatorzyRachunku = [] {
        db::EnvTQ& env = db::Env();
        db::Recordset& r = env.rsdatRachunki();
        // The window is about the current account record. With the recordset closed, or standing
        // before the first or after the last record, there is none, and the call does nothing.
        if (!r.otwarty() || r.Bof() || r.Eof()) return;
        autoryzacja::frmOperatorzyRachunku okno(env.dbBaza(), r.liczba(QStringLiteral("NrRach")),
                                                 r.tekst(QStringLiteral("Rachunek")),
                                                 przelewy::OknoWlasciciela(nullptr));
        formy::PokazModalnie(okno);
    };
}

} // namespace klient::shell
