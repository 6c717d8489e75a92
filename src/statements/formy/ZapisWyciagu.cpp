/*
 * Writes the history window's operations to files in the various statement formats. ZapiszWyciag
 * serves formats looked up by name, for one statement or one month; ZapisPlatnosciMasowych is the
 * common frame for the mass-payment files, with the file name and the content supplied as
 * functions; CSVzaOkres writes the rows the window holds. All three ask for a path, remember its
 * folder for that kind of file and run the writing inside zObsluga, so a failure is reported and
 * no success message follows. UstawPlikiWyciagow ties these routines to the window's commands.
 */
#include "statements/formy/ZapisWyciagu.h"

#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/KatalogPlikow.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "statements/OperacjeOkna.h"
#include "statements/PlikOtago.h"
#include "statements/PlikPrzecinkowy2.h"
#include "statements/PlikSimp.h"
#include "statements/PlikWyciagu.h"
#include "statements/WydrukWspolne.h"
#include "statements/formy/WydrukPolecenia.h"
#include "statements/formy/frmDefinicjaWyci1agu.h"
#include "statements/formy/frmNumerMiesiaca.h"
#include "statements/formy/frmSIMPAll.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace klient::wyciagi {

namespace {

const QString kEtykieta = QStringLiteral("frmHistoriaRachunku ZapiszWyciag");
// The kinds of file whose last folder is remembered: "Wyciąg " and the format's name.
const QString kRodzajWyciagu = QStringLiteral("Wyciąg ");

// The month before today's, as the month dialog first offers it.
void poprzedniMiesiac(int& miesiac, int& rok) {
    // Going back by date carries the year along: any day of January 2025 gives month 12 of 2024. A
    // day the shorter month lacks is cut to its last one, so 31 March still gives February.
    const QDate d = Dzis().addMonths(-1);
    miesiac = d.month();
    rok = d.year();
}

} // namespace

void ZapiszWyciag(rachunki::frmHistoriaRachunku& okno, const QString& format) {
    const PlikWyciagu* f = plikWyciagu(format);
    db::Recordset& rs = db::Env().rsdatWyciagi();
    // An unknown format name ends here without a message, so a misspelt name in the command table
    // shows up as a command that does nothing.
    if (!f || !rs.otwarty() || rs.RecordCount() < 1) return;
    if (rs.Bof() || rs.Eof()) rs.MoveFirst();
    // Holds a month number or a statement number depending on the format, and zero when the prompt
    // was given up.
    int numer = 0;
    int rok = 0;
    if (f->miesieczny()) {
        poprzedniMiesiac(numer, rok);
        frmNumerMiesiaca d(numer, rok, &okno);
        formy::PokazModalnie(d);
    } else {
        if (PodajNumerWyciagu(okno)) {
            numer = Wybrany().NumerWyciagu;
            rok = Wybrany().RokWyciagu;
        }
    }
    if (numer == 0) {
        rs.MoveFirst();
        return;
    }
    if (f->miesieczny()) {
        // The last day is found by going one month ahead and one day back, so February 2024 runs
        // from the 1st to the 29th. The window is then read again, because the file is written
        // from the rows it holds.
        const QDate od(rok, numer, 1);
        okno.DTPicker1()->setDate(od);
        okno.DTPicker2()->setDate(od.addMonths(1).addDays(-1));
        okno.cmdOdswiez_Click();
        if (!db::Env().rsdatWyciagi().Eof()) db::Env().rsdatWyciagi().MoveFirst();
    }
    // Taken after the refresh above, so the writing uses the recordset as the window has just read
    // it.
    db::Recordset& rsw = db::Env().rsdatWyciagi();
    db::Recordset& rachunki = db::Env().rsdatRachunki();
    const qint64 nrRach = rachunki.liczba(QStringLiteral("NrRach"));
    // The folder is remembered per format, so MT940 and CSV files can each keep a place of their
    // own.
    const QString rodzaj = kRodzajWyciagu + format;
    QString sciezka = dialogs().zapiszPlik(QString(), ProponowanaSciezka(rodzaj, f->proponowanaNazwa(rok, numer, nrRach)),
                                           QStringLiteral("Wszystkie (*.*)"));
    // After a cancelled save dialog a monthly format leaves the window on the month that was
    // chosen.
    if (sciezka.isEmpty()) return;
    ZapamietajKatalog(rodzaj, sciezka);
    // The format's extension is added when the name has none. Whatever follows the last dot counts
    // as one, so "wyciag.2024" stays as it is.
    if (QFileInfo(sciezka).suffix().isEmpty()) sciezka += QLatin1Char('.') + f->rozszerzenie();
    QString brak;
    // Two ways to stop before the file is touched: a failure of the check, reported by zObsluga,
    // and a text naming what is lacking, shown to the user.
    if (!zObsluga(kEtykieta, [&] { brak = f->brakDanych(); })) return;
    if (!brak.isEmpty()) {
        MsgBox(brak, Przyciski::OK);
        return;
    }
    // Carries the input of the run and brings back its results: the operation count and the
    // bookmark used below. It is declared outside the guarded call so that these survive it.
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
    // Formats without a message end quietly on the first row; the others go back to the remembered
    // row and report the count.
    if (!f->zKomunikatem()) {
        rsw.MoveFirst();
        return;
    }
    try {
        // The file is already written at this point, so a bookmark that cannot be restored must
        // not keep the user from the message.
        if (p.zapamietany) rsw.setBookmark(*p.zapamietany);
    } catch (...) {
    }
    MsgBox(QStringLiteral("Zapisano %1 operacji ").arg(p.licznik), Przyciski::OK, Ikona::Informacja);
}

namespace {

// The statement chosen, its account and today's date for a run over `rs`.
void przygotujPrzebieg(PrzebiegWyciagu& p) {
    // Wybrany() must already hold the user's choice, so this is called after the statement prompt.
    p.rachunek = RachunekPliku::z(db::Env().rsdatRachunki());
    p.numer = Wybrany().NumerWyciagu;
    p.rok = Wybrany().RokWyciagu;
    p.dzis = Dzis();
}

// The frame of the mass-payment files: the statement chosen, the file named, then the
// window's filter reset (the writing walk sees every row of its dates), the file written
// whole, and the history read again however the writing ends; then the file's name said.
//
// The name is asked before the window is touched, so that a cancelled save dialog leaves
// the window with its filter and its row. A name built from the statement's rows walks a
// second cursor, which sees every row of the window's dates as the writing walk will.
void ZapisPlatnosciMasowych(rachunki::frmHistoriaRachunku& okno, const QString& etykieta, const QString& rodzaj,
                            const std::function<QString(PrzebiegWyciagu&)>& nazwa,
                            const std::function<void(WyjscieWyciagu&, PrzebiegWyciagu&)>& pisz) {
    db::Recordset& rs = db::Env().rsdatWyciagi();
    if (!rs.otwarty() || rs.RecordCount() < 1) {
        okno.EkranNieodswiezany(false, false);
        return;
    }
    if (rs.Bof() || rs.Eof()) rs.MoveFirst();
    // The number was not given, so the window goes to the first row and is told to attach to its
    // operations again.
    if (!PodajNumerWyciagu(okno)) {
        rs.MoveFirst();
        okno.EkranNieodswiezany(false, false);
        return;
    }
    QString sciezka;
    const bool nazwany = zObsluga(etykieta, [&] {
        // The clone must outlive the run object built on it, so it is declared first and both end
        // with this block.
        const std::unique_ptr<db::Recordset> wszystkie = rs.Clone();
        PrzebiegWyciagu p{*wszystkie};
        przygotujPrzebieg(p);
        // Building the name may walk the rows and fail, which is why it happens inside zObsluga;
        // the path then stays empty and nothing is written.
        sciezka = dialogs().zapiszPlik(QString(), ProponowanaSciezka(kRodzajWyciagu + rodzaj, nazwa(p)),
                                       QStringLiteral("Wszystkie (*.*)"));
    });
    // No reattaching is needed on this way out, as the window has not been detached yet.
    if (!nazwany || sciezka.isEmpty()) return;
    ZapamietajKatalog(kRodzajWyciagu + rodzaj, sciezka);
    if (QFileInfo(sciezka).suffix().isEmpty()) sciezka += QStringLiteral(".txt");
    okno.EkranNieodswiezany(true, false);
    const bool zapisany = zObsluga(etykieta, [&] {
        // A new run object on the window's own recordset: the one used for naming worked on the
        // clone and is gone.
        PrzebiegWyciagu p{db::Env().rsdatWyciagi()};
        przygotujPrzebieg(p);
        // ZapiszPlik supplies the output, so the format's function deals with content and not with
        // the path.
        ZapiszPlik(sciezka, [&](WyjscieWyciagu& out) { pisz(out, p); });
    });
    okno.EkranNieodswiezany(false, false);
    // The name may have got its extension here: say which file was written.
    if (zapisany) MsgBox(QStringLiteral("Zapisano plik ") + QDir::toNativeSeparators(sciezka), Przyciski::OK, Ikona::Informacja);
}

// Year, statement number and account, without leading zeros: statement 7 of 2024 for account 1234
// gives "2024_7_1234".
QString NazwaMasowa(PrzebiegWyciagu& p) { return QStringLiteral("%1_%2_%3").arg(p.rok).arg(p.numer).arg(p.rachunek.nrRach); }

} // namespace

void Simp(rachunki::frmHistoriaRachunku& okno, const QString& jakie) {
    // The kind is worked out before any prompt and copied into the writing function.
    const RodzajSimp rodzaj = rodzajSimp(jakie);
    ZapisPlatnosciMasowych(okno, QStringLiteral("frmHistoriaRachunku Simp"), QStringLiteral("SIMP"), NazwaMasowa,
                           [rodzaj](WyjscieWyciagu& out, PrzebiegWyciagu& p) { ZapiszSimp(out, p, rodzaj); });
}

void Otago(rachunki::frmHistoriaRachunku& okno) {
    // Shared by the two functions below: naming the file computes the sums and writing it uses
    // them. This relies on the frame calling the naming first and not writing when it fails. Both
    // hold the variable by reference, which works because the frame finishes before this function
    // returns.
    SumyOtago sumy;
    ZapisPlatnosciMasowych(
        okno, QStringLiteral("frmHistoriaRachunku Otago"), QStringLiteral("Otago"),
        [&](PrzebiegWyciagu& p) {
            sumy = SumyWyciaguOtago(p);
            return NazwaPlikuOtago(p.dzis, sumy);
        },
        [&](WyjscieWyciagu& out, PrzebiegWyciagu& p) { ZapiszOtago(out, p, sumy); });
}

void Przecinkowy2(rachunki::frmHistoriaRachunku& okno) {
    ZapisPlatnosciMasowych(okno, QStringLiteral("frmHistoriaRachunku Przecinkowy2"), QStringLiteral("Przecinkowy2"),
                           NazwaMasowa, ZapiszPrzecinkowy2);
}

void CSVzaOkres(rachunki::frmHistoriaRachunku& okno, bool wszystkie, bool zPalka) {
    db::Recordset& rs = db::Env().rsdatWyciagi();
    // No statement is asked for here; the rows are those the window holds, and the dates of its
    // two pickers go into the file name.
    if (!rs.otwarty() || rs.Eof() || rs.RecordCount() < 1) return;
    const qint64 nrRach = db::Env().rsdatRachunki().liczba(QStringLiteral("NrRach"));
    const QString rodzaj = kRodzajWyciagu + QStringLiteral("operacje okna");
    QString sciezka = dialogs().zapiszPlik(
        QString(), ProponowanaSciezka(rodzaj, NazwaOperacjiOkna(okno.DTPicker1()->date(), okno.DTPicker2()->date(), nrRach)),
        QStringLiteral("Wszystkie (*.*)"));
    if (sciezka.isEmpty()) return;
    ZapamietajKatalog(rodzaj, sciezka);
    if (QFileInfo(sciezka).suffix().isEmpty()) sciezka += QStringLiteral(".txt");
    int n = 0;
    // The count is assigned inside the guarded call, and a failure returns before the message, so
    // a count of 0 is shown just for a run that wrote no operations.
    if (!zObsluga(QStringLiteral("frmHistoriaRachunku CSVzaOkres"), [&] { n = ZapiszOperacjeOkna(rs, sciezka, wszystkie, zPalka); }))
        return;
    MsgBox(QStringLiteral("Zapisano %1 operacji ").arg(n), Przyciski::OK, Ikona::Informacja);
    // The writing walks the window's recordset, so it is put back on the first row. The file is
    // finished by then, and a failure of this move is ignored.
    try {
        rs.MoveFirst();
    } catch (...) {
    }
}

void UstawPlikiWyciagow() {
    RejestrujPlikiWyciagow();
    auto& p = rachunki::frmHistoriaRachunku::PoleceniaHistorii();
    // Makes a command for one format. The name is copied into the returned function, which is
    // called long after this one has ended.
    auto zapisz = [](const char* format) {
        const QString f = QLatin1String(format);
        return [f](rachunki::frmHistoriaRachunku& okno) { ZapiszWyciag(okno, f); };
    };
    rachunki::Uslugi().WyciagiWszystkich = [](const QString& typ) { WyciagiWszystkich(typ); };
    p[QStringLiteral("mt940Miesiac")] = zapisz("MT940Miesiac");
    // The three SIMP commands share one routine and differ in the word that rodzajSimp turns into
    // a kind.
    p[QStringLiteral("mnuSimp")] = [](rachunki::frmHistoriaRachunku& o) { Simp(o, QStringLiteral("ALL")); };
    p[QStringLiteral("mnuSimp2")] = [](rachunki::frmHistoriaRachunku& o) { Simp(o, QStringLiteral("WPŁATY")); };
    p[QStringLiteral("mnuSimpData")] = [](rachunki::frmHistoriaRachunku& o) { Simp(o, QStringLiteral("DATA")); };
    p[QStringLiteral("mnuOtago")] = Otago;
    p[QStringLiteral("mnuPrzecinkowy2")] = Przecinkowy2;
    p[QStringLiteral("mnuVideotel")] = zapisz("VIDEOTEL");
    // The two flags are wszystkie and zPalka: this command asks for all operations, the next two
    // do not, and the last of them also sets zPalka.
    p[QStringLiteral("mnuCSVzaOkres")] = [](rachunki::frmHistoriaRachunku& o) { CSVzaOkres(o, true, false); };
    p[QStringLiteral("mnuCSVzaOkresMPS")] = [](rachunki::frmHistoriaRachunku& o) { CSVzaOkres(o, false, false); };
    p[QStringLiteral("mnuCSVzaOkresMPSzPalka")] = [](rachunki::frmHistoriaRachunku& o) { CSVzaOkres(o, false, true); };
    p[QStringLiteral("mnuMT940")] = zapisz("MT940");
    p[QStringLiteral("mnuCSV")] = zapisz("CSV");
    p[QStringLiteral("mnuELIXIR")] = zapisz("ELIXIR");
    p[QStringLiteral("mnuELIXIR_MPS")] = zapisz("ELIXIR_MPS");
    p[QStringLiteral("mnuZapiszDefiniowany")] = zapisz("DEFINIOWANY");
    p[QStringLiteral("mnuDefinicjaDefiniowanego")] = [](rachunki::frmHistoriaRachunku& o) {
        // Opens the definition dialog and writes no file; the command above writes in the defined
        // format.
        frmDefinicjaWyci1agu d(&o);
        formy::PokazModalnie(d);
    };
}

} // namespace klient::wyciagi
