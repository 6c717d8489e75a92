#include "transmission/formy/UslugiSesji.h"

#include "answers/ImporteryBanku.h"
#include "answers/ObrobDaneZwrotne.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "mail/formy/frmTekst.h"
#include "orders/ZlecenieDewizowePlik.h"
#include "transmission/DialUp.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/PrzygotowanieDanych.h"
#include "transmission/RenumeracjaKontrahentow.h"
#include "transmission/UslugiTransmisji.h"
#include "transmission/ZakresyWyciagow.h"
#include "transmission/formy/frmCzekajNaTcp.h"
#include "transmission/formy/frmModemy.h"
#include "transmission/formy/frmWybormedium.h"

#include <QDir>

namespace klient::transmisja {

namespace {

const QString Podpis = QStringLiteral("Transmisja danych");

// The session window's status panel and processing bar as the answer processing drives them.
class PostepSesji final : public zwrotne::Postep {
public:
    explicit PostepSesji(const KontekstObrobki& k) : k_(k) {}
    void status(const QString& t) override { if (k_.status) k_.status(t); }
    void pasek(int w) override { if (k_.postep) k_.postep(w); }
private:
    const KontekstObrobki& k_;
};

bool obrob(const KontekstObrobki& k) {
    db::Polaczenie& baza = db::Env().dbBaza();
    const Globalne& g = G();
    zwrotne::ParametryObrobki p;
    p.katalogProgramu = g.KatalogProgramu;
    p.numerTransmisji = k.numerTransmisji;
    p.pinKlucza = g.PinKlucza;
    p.przelewowWPaczce = g.LiczbaPrzelewowDoWyslania;
    p.zlecenWPaczce = zlecenia::LiczbaZlecenWPaczce();
    p.czasPolaczenia = [ms = k.czasPolaczeniaMs] { return static_cast<int>(ms / 1000); };
    if (k.tcp) p.rozlacz = [] { RozlaczPolaczenie(); };
    p.wyczyscSkrypt = [&baza] { WyczyscSkrypt(baza); };
    p.pokazPoczte = [okno = k.okno, &baza](const QString& tytul, const QString& tekst) {
        poczta::PokazTekst(okno, baza, {tekst, tytul, 0, false});
    };
    p.importery = zwrotne::ImporteryBanku();
    p.importery[QStringLiteral("kontrah.txt")] = [](const zwrotne::WywolanieImportera& w) {
        AktualizujKontrahentow(w.baza, w.sciezka);
    };
    PostepSesji postep(k);
    const zwrotne::WynikObrobki w = zwrotne::ObrobDaneZwrotne(baza, p, postep);
    return w.bazaZgodna;
}

} // namespace

void UstawUslugiSesji() {
    UslugiTransmisji& u = uslugiTransmisji();
    u.PrzygotowanieDanych = [] {
        UslugiPrzygotowania p;
        p.podpis = Podpis;
        return PrzygotowanieDanych(db::Env().dbBaza(), p);
    };
    u.PakujAndSzyfruj = [](int nrProby) {
        UslugiPakowania p;
        p.podpis = Podpis;
        return transmisja::PakujAndSzyfruj(nrProby, p);
    };
    u.WybierzMedium = [](QWidget* okno, MediumSesji& medium) {
        const Medium m = transmisja::WybierzMedium(okno);
        if (m == Medium::Anulowano) return false;
        medium.tcp = m == Medium::Tcp;
        return true;
    };
    u.WybierzModem = [](QWidget* okno) { WybierzModemZOknem(okno); };
    u.ZapewnijPolaczenie = [](const MediumSesji&) { return ZapewnijPolaczenieZOknem(nullptr); };
    u.RozlaczPolaczenie = [](const MediumSesji&) { RozlaczPolaczenie(); };
    u.ObrobDaneZwrotne = &obrob;
    u.WypelnijWyciagi = [] { WypelnijWyciagi(db::Env().dbBaza()); };
}

} // namespace klient::transmisja
