#include "transmission/formy/UslugiSesji.h"

#include "answers/ImporteryBanku.h"
#include "answers/ObrobDaneZwrotne.h"
#include "authorization/formy/frmPinRSA.h"
#include "common/Szyfrowanie.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "transfers/Blokada.h"
#include "transfers/WlascicielPaczki.h"
#include "db/EnvTQ.h"
#include "mail/formy/frmTekst.h"
#include "orders/ZlecenieDewizowePlik.h"
#include "transmission/DialUp.h"
#include "transmission/OdpowiedzZachowana.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/PrzygotowanieDanych.h"
#include "transmission/RenumeracjaKontrahentow.h"
#include "transmission/SkryptWyslany.h"
#include "transmission/StanWysylki.h"
#include "transmission/UslugiTransmisji.h"
#include "transmission/UstawieniaSesji.h"
#include "transmission/ZakresyWyciagow.h"
#include "transmission/formy/frmCzekajNaTcp.h"
#include "transmission/formy/frmModemy.h"
#include "transmission/formy/frmWybormedium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// What every processing of an answer of transmission `numer` takes from the program.
zwrotne::ParametryObrobki parametryObrobki(db::Polaczenie& baza, qint64 numer, QWidget* okno) {
    const Globalne& g = G();
    zwrotne::ParametryObrobki p;
    p.katalogProgramu = g.KatalogProgramu;
    p.numerTransmisji = numer;
    p.pinKlucza = g.PinKlucza;
    // The key file that enciphered the package, whoever finishes the transmission; one
    // recorded by an older version: the key file the operator enciphers with.
    p.plikKlucza = PlikKluczaTransmisji(baza, numer);
    if (p.plikKlucza.isEmpty()) p.plikKlucza = PlikKluczaOperatora();
    // What went with the package, as recorded when it left: the row records its mail,
    // and the request row is cleared of it only. A package recorded without it leaves
    // its mail in the request row, which is cleared as a whole.
    const std::optional<WyslanySkrypt> wyslany = SkryptTransmisji(baza, numer);
    if (wyslany) p.pocztaWyslana = wyslany->poczta;
    p.wyczyscSkrypt = [&baza, numer, jest = wyslany.has_value()](bool zPoczta) {
        if (jest) SkryptDotarl(baza, numer);
        else WyczyscSkrypt(baza, zPoczta);
    };
    // Rows at -1 are stamped only as the package of the attempt that marked them.
    p.paczkaWlasna = [&baza] { return przelewy::PaczkaTejProby(baza); };
    // The request row's mail goes into the transmission that carried it.
    if (JestWToku(baza, numer)) p.pocztaWPaczce = PocztaTransmisji(baza, numer);
    p.pokazPoczte = [okno, &baza](const QString& tytul, const QString& tekst) {
        poczta::PokazTekst(okno, baza, {tekst, tytul, 0, false});
    };
    p.importery = zwrotne::ImporteryBanku();
    p.importery[QStringLiteral("kontrah.txt")] = [](const zwrotne::WywolanieImportera& w) {
        AktualizujKontrahentow(w.baza, w.sciezka);
    };
    return p;
}

// The kept answer of `numer` cannot be read or applied (`przyczyna`; empty: its copy is
// damaged or incomplete): the operator may settle the transmission as one that got no
// answer, or leave it offered (the box's default: what cannot be had again is not given
// up by a key pressed unread).
void OdpowiedzNieczytelna(db::Polaczenie& baza, qint64 numer, const QString& przyczyna) {
    if (MsgBox(QStringLiteral("Nie można odczytać odpowiedzi banku na transmisję nr %1: %2.\r"
                              "Czy rozliczyć tę transmisję bez odpowiedzi banku ?")
                   .arg(numer)
                   .arg(przyczyna.isEmpty() ? QStringLiteral("zapisana kopia odpowiedzi jest uszkodzona albo niepełna")
                                            : przyczyna),
               Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga"), 1) != Odpowiedz::Tak)
        return;
    PaczkaBezOdpowiedzi(numer, ZakonczBezOdpowiedzi(baza, numer));
}

// A whole answer a kill left under the session's own name is kept under its transmission's
// number (over an older file of that name) before any processing, whichever transmission's,
// takes that name for its own package; once renamed it stays kept whatever fails after.
void zachowajPozostawionaOdpowiedz(db::Polaczenie& baza) {
    for (const qint64 numer : TransmisjeWToku(baza)) {
        if (!MojaTransmisja(numer) || JestOdszyfrowana(numer)) continue;
        try {
            if (ZachowajPozostawionaOdpowiedz(G().KatalogProgramu, numer)) return;
        } catch (const std::exception& e) {
            ZapiszAwarie(QStringLiteral("Transmisja ZachowajPozostawionaOdpowiedz ") + opisBledu(e).opis);
        }
    }
}

// The answer of `numer` is in the database: no transmission is in progress any more.
void zakonczonaObrobka(db::Polaczenie& baza, qint64 numer, const zwrotne::WynikObrobki& w) {
    if (!w.bazaZgodna) return;
    ZakonczWToku(baza, numer);
}

bool obrob(const KontekstObrobki& k) {
    db::Polaczenie& baza = db::Env().dbBaza();
    const Globalne& g = G();
    zwrotne::ParametryObrobki p = parametryObrobki(baza, k.numerTransmisji, k.okno);
    p.przelewowWPaczce = g.LiczbaPrzelewowDoWyslania;
    p.zlecenWPaczce = zlecenia::LiczbaZlecenWPaczce();
    p.czasPolaczenia = [ms = k.czasPolaczeniaMs] { return static_cast<int>(ms / 1000); };
    if (k.tcp) p.rozlacz = [] { RozlaczPolaczenie(); };
    p.przedKrokiem = k.przedKrokiem;
    PostepSesji postep(k);
    db::punktPrzerwania("obrobka-odpowiedzi");
    const zwrotne::WynikObrobki w = zwrotne::ObrobDaneZwrotne(baza, p, postep);
    zakonczonaObrobka(baza, k.numerTransmisji, w);
    return w.bazaZgodna;
}

} // namespace

bool ObrobPonownieTransmisje(QWidget* okno, qint64 numer) {
    db::Polaczenie& baza = db::Env().dbBaza();
    zachowajPozostawionaOdpowiedz(baza);
    zwrotne::ParametryObrobki p = parametryObrobki(baza, numer, okno);
    zwrotne::Postep postep;
    const bool odszyfrowana = JestOdszyfrowana(numer);
    if (!odszyfrowana) {
        // The received package is deciphered first, with the key's PIN as a transmission
        // asks it; for a key file that is not there no PIN is asked: the processing says
        // which file it needs.
        G().PinKlucza.clear();
        if (QFileInfo::exists(p.plikKlucza) && !autoryzacja::PodajPinKlucza(okno)) return false;
        p.pinKlucza = G().PinKlucza;
    }
    const zwrotne::WynikObrobki w =
        odszyfrowana ? zwrotne::ObrobPonownie(baza, p, postep) : zwrotne::ObrobOdebrana(baza, p, postep);
    // The PIN is not kept past its use.
    if (!odszyfrowana) G().PinKlucza.clear();
    zakonczonaObrobka(baza, numer, w);
    if (w.koniec == zwrotne::KoniecObrobki::Nieczytelna && JestWToku(baza, numer)) OdpowiedzNieczytelna(baza, numer, w.przyczyna);
    // A kept answer that does not decipher is gone: the transmission got no answer.
    if (w.koniec == zwrotne::KoniecObrobki::BladDeszyfrowania && JestWToku(baza, numer) && !JestOdpowiedz(numer))
        PaczkaBezOdpowiedzi(numer, ZakonczBezOdpowiedzi(baza, numer));
    return w.bazaZgodna;
}

bool MoznaDokonczyc(db::Polaczenie& baza, qint64 numer) { return DlaczegoNieMoznaDokonczyc(baza, numer).isEmpty(); }

QString DlaczegoNieMoznaDokonczyc(db::Polaczenie& baza, qint64 numer) {
    if (!JestWToku(baza, numer))
        return QStringLiteral("Transmisja nr %1 nie czeka na obróbkę: odpowiedź banku jest już zapisana w bazie "
                              "albo transmisja została rozliczona bez niej.").arg(numer);
    if (!MojaTransmisja(numer))
        return QStringLiteral("Transmisja nr %1 została wykonana na innym komputerze: jej obróbkę dokończy tylko "
                              "ten komputer.").arg(numer);
    if (!JestOdpowiedz(numer))
        return QStringLiteral("Brak zapisanej odpowiedzi banku na transmisję nr %1: nie ma czego obrabiać ponownie.")
            .arg(numer);
    return QString();
}

void DokonczPrzerwanaTransmisje(QWidget* okno) {
    // A package a stopped program left behind goes first.
    UsunPaczkeKlienta();
    db::Polaczenie& baza = db::Env().dbBaza();
    // A package that never left: what it was to carry goes back to the queue.
    WycofajNiewyslane(baza);
    zachowajPozostawionaOdpowiedz(baza);
    for (const qint64 numer : TransmisjeWToku(baza)) {
        // Another terminal's transmission is its own to finish or settle.
        if (!MojaTransmisja(numer)) continue;
        if (JestOdpowiedz(numer)) {
            // Not finished now: it stays offered, here and in the archive.
            if (MsgBox(QStringLiteral("Obróbka danych otrzymanych z banku w transmisji nr %1 nie została dokończona.\r"
                                      "Czy dokończyć ją teraz ?").arg(numer),
                       Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga")) == Odpowiedz::Tak &&
                Mamprawo(9, true))
                ObrobPonownieTransmisje(okno, numer);
            continue;
        }
        PaczkaBezOdpowiedzi(numer, ZakonczBezOdpowiedzi(baza, numer));
    }
}

void DokonczPrzerwanaPrzyStarcie(QWidget* okno) {
    try {
        db::Polaczenie& baza = db::Env().dbBaza();
        // Even with no transmission in progress a stopped one may have left its package.
        const bool cosDoKonczenia =
            !TransmisjeWToku(baza).isEmpty() ||
            !baza.wartosc(QStringLiteral("SELECT 1 FROM Przelewy WHERE Numer_transmisji = -1 UNION ALL "
                                         "SELECT 1 FROM Zlecenia WHERE Numer_transmisji = -1 LIMIT 1")).isNull() ||
            QFile::exists(PlikPaczkiKlienta()) || QFile::exists(PlikRoboczyPaczki());
        if (!cosDoKonczenia || przelewy::JestTransmisja(false, false)) return;
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("Start DokonczPrzerwanaTransmisje"), e);
        return;
    }
    zObsluga(QStringLiteral("Start DokonczPrzerwanaTransmisje"), [&] { DokonczPrzerwanaTransmisje(okno); });
    przelewy::JestTransmisja(false, true);
}

namespace {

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
        // The backup link, when chosen, now stands in the settings of the main one.
        medium = MediumZUstawien();
        medium.tcp = m == Medium::Tcp;
        return true;
    };
    u.WybierzModem = [](QWidget* okno) { WybierzModemZOknem(okno); };
    u.ZapewnijPolaczenie = [](const MediumSesji& m) { return ZapewnijPolaczenieZOknem(nullptr, m.tcp); };
    u.RozlaczPolaczenie = [](const MediumSesji&) { RozlaczPolaczenie(); };
    u.ObrobDaneZwrotne = &obrob;
    u.WypelnijWyciagi = [] { WypelnijWyciagi(db::Env().dbBaza()); };
}

} // namespace klient::transmisja
