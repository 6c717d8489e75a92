#include "statements/formy/WydrukPolecenia.h"

#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "statements/WydrukListyOperacji.h"
#include "statements/WydrukWspolne.h"
#include "statements/WydrukWyciagu.h"
#include "statements/WydrukWyciaguStandard.h"
#include "statements/formy/frmNumerWyciagu.h"

namespace klient::wyciagi {

using rachunki::frmHistoriaRachunku;

namespace {

db::Recordset& Operacje() { return db::Env().rsdatWyciagi(); }
db::Recordset& Rachunek() { return db::Env().rsdatRachunki(); }

bool Ustawiony(const db::Recordset& r) { return r.otwarty() && !r.Bof() && !r.Eof(); }

// The date-range prompt; false when it was cancelled.
bool PodajZakresDat(frmHistoriaRachunku& okno, const QString& tytul, const QDate& od, const QDate& do_) {
    Globalne& g = G();
    g.TytulDialogu = tytul;
    g.DataDo = do_;
    g.DataOd = od;
    formy::frmPodajZakresDat d(&okno);
    formy::PokazModalnie(d);
    return !g.TekstDialogu.isEmpty();
}

// The range preset to the account's last booking date (today when it has none).
bool PodajZakresRachunku(frmHistoriaRachunku& okno, const QString& tytul) {
    const db::Recordset& r = Rachunek();
    QDate d = Ustawiony(r) ? r.data(QStringLiteral("Data_ksiegowania")) : QDate();
    if (!d.isValid()) d = Dzis();
    return PodajZakresDat(okno, tytul, d, d);
}

const QString kTytulWyciagu = QStringLiteral("Podaj zakres dat za jakie drukować wyciąg");

// Runs the walk with the window detached from its operations and attaches it again,
// also when the walk fails.
template <class F>
void Odlaczone(frmHistoriaRachunku& okno, F&& f) {
    okno.EkranNieodswiezany(true, false);
    try {
        f();
    } catch (...) {
        okno.EkranNieodswiezany(false, false);
        throw;
    }
    okno.EkranNieodswiezany(false, false);
}

// The guard of the statement-number commands: nothing on an empty set; before its
// first row the first row becomes current.
bool PrzygotujNumer(db::Recordset& r) {
    if (!r.otwarty() || r.RecordCount() == 0) return false;
    if (r.Bof()) r.MoveFirst();
    return true;
}

} // namespace

bool PodajNumerWyciagu(frmHistoriaRachunku& okno) {
    const db::Recordset& r = Operacje();
    WybranyWyciag& w = Wybrany();
    if (Ustawiony(r)) {
        w.NumerWyciagu = static_cast<qint16>(r.liczba(QStringLiteral("Numer_wyc")));
        w.RokWyciagu = static_cast<qint16>(r.data(QStringLiteral("Data_ksiegowania")).year());
    } else {
        w.NumerWyciagu = 0;
        w.RokWyciagu = static_cast<qint16>(Dzis().year());
    }
    frmNumerWyciagu d(&okno);
    formy::PokazModalnie(d);
    return w.NumerWyciagu != 0;
}

void mnuDrukujHistorie(frmHistoriaRachunku& okno) {
    db::Recordset& r = Operacje();
    if (!Ustawiony(r)) return;
    if (MsgBox(QStringLiteral("Drukować historię rachunku ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    const QDate d = r.data(QStringLiteral("Data_ksiegowania"));
    if (!PodajZakresDat(okno, QStringLiteral("Podaj zakres dat"), d.addDays(-31), d)) return;
    Odlaczone(okno, [&] { DrukujListeOperacji(Operacje(), Rachunek(), G().DataOd, G().DataDo); });
}

void mnuDrukujWyciag(frmHistoriaRachunku& okno) {
    if (!Ustawiony(Operacje())) return;
    if (!PodajZakresRachunku(okno, kTytulWyciagu)) return;
    Odlaczone(okno, [&] { DrukujWyciag(Operacje(), Rachunek(), std::nullopt, G().DataOd, G().DataDo, false); });
}

void mnuDrukujWyciag2(frmHistoriaRachunku& okno) {
    if (!Ustawiony(Operacje())) return;
    if (!PodajZakresRachunku(okno, kTytulWyciagu)) return;
    DrukujWyciag(Operacje(), Rachunek(), std::nullopt, G().DataOd, G().DataDo, true);
}

void mnuWyciagNumer(frmHistoriaRachunku& okno) {
    if (!PrzygotujNumer(Operacje())) return;
    if (!PodajNumerWyciagu(okno)) return;
    Odlaczone(okno, [&] {
        QDate od = Dzis();
        const QDate do_ = Dzis();
        DrukujWyciag(Operacje(), Rachunek(), Wybrany(), od, do_, true);
    });
}

void mnuStandard(frmHistoriaRachunku& okno) {
    if (!PrzygotujNumer(Operacje())) return;
    if (!PodajNumerWyciagu(okno)) return;
    Odlaczone(okno, [&] { DrukujWyciagStandard(Operacje(), Rachunek(), Wybrany()); });
}

void UstawWydrukiHistorii() {
    auto& p = frmHistoriaRachunku::PoleceniaHistorii();
    p[QStringLiteral("mnuDrukujHistorie")] = mnuDrukujHistorie;
    p[QStringLiteral("mnuDrukujWyciag")] = mnuDrukujWyciag;
    p[QStringLiteral("mnuDrukujWyciag2")] = mnuDrukujWyciag2;
    p[QStringLiteral("mnuWyciagNumer")] = mnuWyciagNumer;
    p[QStringLiteral("mnuStandard")] = mnuStandard;
    rachunki::Uslugi().DrukujOperacjeBiezace = [] { DrukujOperacjeBiezace(db::Env().rsdatBiezace(), Rachunek()); };
}

} // namespace klient::wyciagi
