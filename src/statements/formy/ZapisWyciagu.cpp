#include "statements/formy/ZapisWyciagu.h"

#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "statements/OperacjeOkna.h"
#include "statements/PlikWyciagu.h"
#include "statements/formy/frmNumerMiesiaca.h"
#include "statements/formy/frmSIMPAll.h"

#include <QDateEdit>
#include <QFileInfo>

namespace klient::wyciagi {

WyborWyciagu& WyborNumeruWyciagu() {
    static WyborWyciagu w;
    return w;
}

namespace {

const QString kEtykieta = QStringLiteral("frmHistoriaRachunku ZapiszWyciag");

// The month before today's, as the month dialog first offers it.
void poprzedniMiesiac(int& miesiac, int& rok) {
    const QDate d = Dzis().addMonths(-1);
    miesiac = d.month();
    rok = d.year();
}

} // namespace

void ZapiszWyciag(rachunki::frmHistoriaRachunku& okno, const QString& format) {
    const PlikWyciagu* f = plikWyciagu(format);
    db::Recordset& rs = db::Env().rsdatWyciagi();
    if (!f || !rs.otwarty() || rs.RecordCount() < 1) return;
    if (rs.Bof() || rs.Eof()) rs.MoveFirst();
    int numer = 0;
    int rok = 0;
    if (f->miesieczny()) {
        poprzedniMiesiac(numer, rok);
        frmNumerMiesiaca d(numer, rok, &okno);
        formy::PokazModalnie(d);
    } else {
        numer = static_cast<int>(rs.liczba(QStringLiteral("Numer_wyc")));
        rok = rs.data(QStringLiteral("Data_ksiegowania")).year();
        if (WyborNumeruWyciagu()) WyborNumeruWyciagu()(okno, numer, rok);
        else numer = 0;
    }
    if (numer == 0) {
        rs.MoveFirst();
        return;
    }
    if (f->miesieczny()) {
        const QDate od(rok, numer, 1);
        okno.DTPicker1()->setDate(od);
        okno.DTPicker2()->setDate(od.addMonths(1).addDays(-1));
        okno.cmdOdswiez_Click();
        if (!db::Env().rsdatWyciagi().Eof()) db::Env().rsdatWyciagi().MoveFirst();
    }
    db::Recordset& rsw = db::Env().rsdatWyciagi();
    db::Recordset& rachunki = db::Env().rsdatRachunki();
    const qint64 nrRach = rachunki.liczba(QStringLiteral("NrRach"));
    QString sciezka = dialogs().zapiszPlik(QString(), f->proponowanaNazwa(rok, numer, nrRach), QStringLiteral("Wszystkie (*.*)"));
    if (sciezka.isEmpty()) return;
    if (QFileInfo(sciezka).suffix().isEmpty()) sciezka += QLatin1Char('.') + f->rozszerzenie();
    PrzebiegWyciagu p{rsw};
    const bool dobrze = zObsluga(kEtykieta, [&] {
        p.rachunek = RachunekPliku::z(rachunki);
        p.numer = numer;
        p.rok = rok;
        p.dzis = Dzis();
        p.elixirNrDok = G().ElixirNrDok;
        ZapiszPlikWyciagu(*f, sciezka, p);
    });
    if (!dobrze) return;
    try {
        if (p.zapamietany) rsw.setBookmark(*p.zapamietany);
    } catch (...) {
    }
    MsgBox(QStringLiteral("Zapisano %1 operacji ").arg(p.licznik), Przyciski::OK, Ikona::Informacja);
}

void CSVzaOkres(rachunki::frmHistoriaRachunku& okno, bool wszystkie, bool zPalka) {
    db::Recordset& rs = db::Env().rsdatWyciagi();
    if (!rs.otwarty() || rs.Eof() || rs.RecordCount() < 1) return;
    const qint64 nrRach = db::Env().rsdatRachunki().liczba(QStringLiteral("NrRach"));
    QString sciezka = dialogs().zapiszPlik(
        QString(), NazwaOperacjiOkna(okno.DTPicker1()->date(), okno.DTPicker2()->date(), nrRach), QStringLiteral("Wszystkie (*.*)"));
    if (sciezka.isEmpty()) return;
    if (QFileInfo(sciezka).suffix().isEmpty()) sciezka += QStringLiteral(".txt");
    int n = 0;
    if (!zObsluga(QStringLiteral("frmHistoriaRachunku CSVzaOkres"), [&] { n = ZapiszOperacjeOkna(rs, sciezka, wszystkie, zPalka); }))
        return;
    MsgBox(QStringLiteral("Zapisano %1 operacji ").arg(n), Przyciski::OK, Ikona::Informacja);
    try {
        rs.MoveFirst();
    } catch (...) {
    }
}

void UstawPlikiWyciagow() {
    RejestrujPlikiWyciagow();
    auto& p = rachunki::frmHistoriaRachunku::PoleceniaHistorii();
    auto zapisz = [](const char* format) {
        const QString f = QLatin1String(format);
        return [f](rachunki::frmHistoriaRachunku& okno) { ZapiszWyciag(okno, f); };
    };
    rachunki::Uslugi().WyciagiWszystkich = [](const QString& typ) { WyciagiWszystkich(typ); };
    p[QStringLiteral("mt940Miesiac")] = zapisz("MT940Miesiac");
    p[QStringLiteral("mnuCSVzaOkres")] = [](rachunki::frmHistoriaRachunku& o) { CSVzaOkres(o, true, false); };
    p[QStringLiteral("mnuCSVzaOkresMPS")] = [](rachunki::frmHistoriaRachunku& o) { CSVzaOkres(o, false, false); };
    p[QStringLiteral("mnuCSVzaOkresMPSzPalka")] = [](rachunki::frmHistoriaRachunku& o) { CSVzaOkres(o, false, true); };
    if (!WyborNumeruWyciagu()) return;
    p[QStringLiteral("mnuMT940")] = zapisz("MT940");
    p[QStringLiteral("mnuCSV")] = zapisz("CSV");
    p[QStringLiteral("mnuELIXIR")] = zapisz("ELIXIR");
    p[QStringLiteral("mnuELIXIR_MPS")] = zapisz("ELIXIR_MPS");
}

} // namespace klient::wyciagi
