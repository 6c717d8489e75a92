#include "mail/PocztaSkryptu.h"

#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "mail/DopisekPoczty.h"
#include "mail/Poczta.h"
#include "transfers/Blokada.h"

namespace klient::poczta {

namespace {

const QString PocztaWiersza = QStringLiteral("(SELECT COALESCE(Poczta, '') FROM Skrypt LIMIT 1)");
// The numbers of the transmissions whose package carried a mail: those in progress keep
// it in their record of the request row, the others in their row of `Transmisje`.
const QString Niosace = QStringLiteral("SELECT Numer_transmisji AS n, Poczta AS m FROM SkryptWyslany "
                                       "UNION ALL SELECT Numer_transmisji, Poczta_do_banku FROM Transmisje "
                                       "WHERE Jest_Poczta_do_banku <> 0");

// The transmission lock for the length of one store; given back only when taken here.
class BlokadaZapisu {
public:
    BlokadaZapisu() : wziecie_(przelewy::WezBlokade(przelewy::CelBlokady::ZapisPoczty)) {}
    ~BlokadaZapisu() {
        if (wziecie_ == przelewy::WziecieBlokady::Wzieta) przelewy::JestTransmisja(false, true);
    }
    BlokadaZapisu(const BlokadaZapisu&) = delete;
    BlokadaZapisu& operator=(const BlokadaZapisu&) = delete;
    przelewy::WziecieBlokady wziecie() const { return wziecie_; }

private:
    przelewy::WziecieBlokady wziecie_;
};

// A text shorter than 3 characters is no mail.
QString doZapisu(const QString& poczta) { return poczta.size() < 3 ? QString(QLatin1String("")) : poczta; }

} // namespace

PokazanaPoczta PokazanaWEdytorze(db::Polaczenie& p, const QString& poczta) {
    // One statement: the row and the numbers as one moment saw them.
    auto z = p.przygotuj(QStringLiteral("SELECT %1 = ? COLLATE BINARY, (SELECT COALESCE(MAX(n), 0) FROM (%2))")
                             .arg(PocztaWiersza, Niosace));
    z.bindAll({poczta});
    PokazanaPoczta w{poczta, 0};
    if (z.krok() && z.wartosc(0).toInt() != 0) w.transmisja = z.wartosc(1).toLongLong();
    return w;
}

WynikZapisuPoczty ZapiszPoczteSkryptu(db::Polaczenie& p, const PokazanaPoczta& pokazana, const QString& nowa) {
    WynikZapisuPoczty w;
    const BlokadaZapisu blokada;
    switch (blokada.wziecie()) {
    case przelewy::WziecieBlokady::Wzieta: break;
    case przelewy::WziecieBlokady::Blad: w.zapis = ZapisPoczty::BladBlokady; return w;
    case przelewy::WziecieBlokady::ZajetaGdzieIndziej:
        w.zapis = przelewy::BlokadaZapisuPoczty() ? ZapisPoczty::ZapisujeInny : ZapisPoczty::TrwaTransmisja;
        return w;
    case przelewy::WziecieBlokady::ZajetaTutaj: w.zapis = ZapisPoczty::TrwaTransmisja; return w;
    }
    db::punktPrzerwania("poczta-przed-zapisem");
    QString doWiersza = doZapisu(nowa);
    db::Transakcja t(p);
    const QString wWierszu = p.wartosc(QStringLiteral("SELECT ") + PocztaWiersza).toString();
    const auto zapisz = [&] { p.wykonaj(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {doWiersza}); };
    if (wWierszu == pokazana.poczta) {
        zapisz();
        t.zatwierdz();
        return w;
    }
    // A package since the editor read the row that carried the mail it showed.
    if (!pokazana.poczta.isEmpty())
        w.transmisja = p.wartosc(QStringLiteral("SELECT COALESCE(MIN(n), 0) FROM (%1) WHERE n > ? AND m = ? COLLATE BINARY")
                                     .arg(Niosace),
                                 {pokazana.transmisja, pokazana.poczta})
                           .toLongLong();
    if (w.transmisja > 0 && wWierszu.isEmpty()) {
        if (doWiersza.isEmpty()) {
            w.zapis = ZapisPoczty::Wyslana;
            return w;
        }
        // The bank has the shown mail: it goes again only as the operator changed it.
        const QString tekst = RozlozPoczte(doWiersza).tekst;
        if (const std::optional<QString> dopisek = DopisekDoPoczty(pokazana.poczta, tekst)) {
            if (dopisek->trimmed().isEmpty()) {
                w.zapis = ZapisPoczty::BezDopisku;
                return w;
            }
            w.bezPodpisow = JestNaglowek(doWiersza);
            doWiersza = doZapisu(*dopisek);
            w.zapis = ZapisPoczty::Dopisek;
        } else {
            w.zapis = PowtarzaPoczte(pokazana.poczta, tekst) ? ZapisPoczty::Powtorzona : ZapisPoczty::NastepnaPoczta;
        }
        zapisz();
        t.zatwierdz();
        return w;
    }
    // Another terminal stored the very mail this one would: nothing to write or to say.
    if (wWierszu == doWiersza) return w;
    w.zapis = ZapisPoczty::Zmieniona;
    w.wWierszu = PokazanaWEdytorze(p, wWierszu);
    return w;
}

} // namespace klient::poczta
