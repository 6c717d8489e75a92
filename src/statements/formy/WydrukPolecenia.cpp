/*
 * Connects the print commands of the account history window to the printouts. A command checks the
 * window's operations, asks for a date range or a statement number, and then runs the printout, in
 * several cases with the window detached from its rows. Answers from the prompts travel through
 * shared state: dates and texts in Globalne, the chosen statement in Wybrany(), so they must be
 * read before another prompt overwrites them. UstawWydrukiHistorii enters the commands in the
 * window's table under their names and also gives the account list two printouts that need no
 * window.
 */
#include "statements/formy/WydrukPolecenia.h"

#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "statements/WydrukListyOperacji.h"
#include "statements/WydrukRaportuWyciagu.h"
#include "statements/PotwierdzeniaOperacji.h"
#include "statements/WydrukKasowe.h"
#include "pdf/Potwierdzenia.h"
#include "common/base/Kursor.h"
#include "statements/WydrukWspolne.h"
#include "statements/WydrukWyciagu.h"
#include "statements/WydrukWyciaguStandard.h"
#include "statements/formy/frmNumerWyciagu.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace klient::wyciagi {

using rachunki::frmHistoriaRachunku;

namespace {

// Both accessors ask the environment at every call, so a printout started after the window is
// detached gets the recordset as it is then.
db::Recordset& Operacje() { return db::Env().rsdatWyciagi(); }
db::Recordset& Rachunek() { return db::Env().rsdatRachunki(); }

// The position is asked for only once the recordset is known to be open.
bool Ustawiony(const db::Recordset& r) { return r.otwarty() && !r.Bof() && !r.Eof(); }

// The date-range prompt; false when it was cancelled.
bool PodajZakresDat(frmHistoriaRachunku& okno, const QString& tytul, const QDate& od, const QDate& do_) {
    Globalne& g = G();
    // The dialog gets its title and starting dates from Globalne, and the callers read the
    // accepted range from the same DataOd and DataDo.
    g.TytulDialogu = tytul;
    g.DataDo = do_;
    g.DataOd = od;
    formy::frmPodajZakresDat d(&okno);
    formy::PokazModalnie(d);
    // An empty TekstDialogu is the sign of a cancelled prompt; the dialog's own result is not
    // looked at.
    return !g.TekstDialogu.isEmpty();
}

// The range preset to the account's last booking date (today when it has none).
bool PodajZakresRachunku(frmHistoriaRachunku& okno, const QString& tytul) {
    const db::Recordset& r = Rachunek();
    QDate d = Ustawiony(r) ? r.data(QStringLiteral("Data_ksiegowania")) : QDate();
    // Covers both an account recordset that stands on no row and a row whose date is missing.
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
        // The printout takes its recordsets inside this call, that is, after the window has let go
        // of them.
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
    // A set standing past its last row is let through; PodajNumerWyciagu then presets no number
    // and the current year.
    if (!r.otwarty() || r.RecordCount() == 0) return false;
    if (r.Bof()) r.MoveFirst();
    return true;
}

// A command that does its own work reports its failure with the window's caption and
// its own name.
template <class F>
void zObslugaOkna(frmHistoriaRachunku& okno, const char* nazwa, F&& f) {
    // The label is built before the work starts, for example the caption followed by "mnuWyc2". A
    // failure is reported here, so the caller carries on with the lines after this call.
    zObsluga(okno.windowTitle() + QLatin1Char(' ') + QLatin1String(nazwa) + QLatin1Char(' '), f);
}

void WyciagNumer2ZOkna(frmHistoriaRachunku& okno, bool wedlugKwoty) {
    // The window reads its history again also after a cancelled prompt.
    bool podany = false;
    // Each way out attaches the window once: the handler after a failed prompt, the branch below
    // after a cancelled one, and Odlaczone after the printout.
    try {
        podany = PodajNumerWyciagu(okno);
    } catch (...) {
        okno.EkranNieodswiezany(false, false);
        throw;
    }
    if (!podany) {
        okno.EkranNieodswiezany(false, false);
        return;
    }
    Odlaczone(okno, [&] { mnuWyciagNumer2Format(wedlugKwoty, true); });
}

} // namespace

void mnuWyciagNumer2Format(bool wedlugKwoty, bool pokazDialog) {
    zObsluga(QStringLiteral("Wyciagi mnuWyciagNumer2Format "), [&] {
        db::Recordset& w = Operacje();
        // A copy, so the number and year stay the same for the whole printout even if the shared
        // choice changes.
        const WybranyWyciag wybrany = Wybrany();
        if (!w.otwarty() || w.Eof() || wybrany.NumerWyciagu <= 0) return;
        DrukujWyciagNumer2(db::Env().dbBaza(), w, Rachunek(), wybrany.NumerWyciagu, wybrany.RokWyciagu, wedlugKwoty,
                           pokazDialog, G().NumerOperatora);
        // The printout moves the recordset, so it is put back on the first row, provided it has
        // any.
        if (w.RecordCount() > 0) w.MoveFirst();
    });
}

bool PodajNumerWyciagu(frmHistoriaRachunku& okno) {
    const db::Recordset& r = Operacje();
    WybranyWyciag& w = Wybrany();
    // The year is taken from the booking date because a statement is identified by its number
    // together with that year.
    if (Ustawiony(r)) {
        w.NumerWyciagu = static_cast<qint16>(r.liczba(QStringLiteral("Numer_wyc")));
        w.RokWyciagu = static_cast<qint16>(r.data(QStringLiteral("Data_ksiegowania")).year());
    } else {
        // Zero means that no statement is chosen, so unless a number is entered the function
        // answers false.
        w.NumerWyciagu = 0;
        w.RokWyciagu = static_cast<qint16>(Dzis().year());
    }
    frmNumerWyciagu d(&okno);
    formy::PokazModalnie(d);
    // Works on the shared choice itself, not on a copy: callers read the number and year from
    // Wybrany() afterwards.
    return w.NumerWyciagu != 0;
}

void mnuDrukujHistorie(frmHistoriaRachunku& okno) {
    db::Recordset& r = Operacje();
    if (!Ustawiony(r)) return;
    if (MsgBox(QStringLiteral("Drukować historię rachunku ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    const QDate d = r.data(QStringLiteral("Data_ksiegowania"));
    // The range offered ends on the current row's date and starts 31 days earlier: 31 January
    // gives 31 December to 31 January.
    if (!PodajZakresDat(okno, QStringLiteral("Podaj zakres dat"), d.addDays(-31), d)) return;
    Odlaczone(okno, [&] { DrukujListeOperacji(Operacje(), Rachunek(), G().DataOd, G().DataDo); });
}

void mnuDrukujWyciag(frmHistoriaRachunku& okno) {
    if (!Ustawiony(Operacje())) return;
    if (!PodajZakresRachunku(okno, kTytulWyciagu)) return;
    // std::nullopt stands where a chosen statement would go, so the printout is given the date
    // range instead.
    Odlaczone(okno, [&] { DrukujWyciag(Operacje(), Rachunek(), std::nullopt, G().DataOd, G().DataDo, false); });
}

void mnuDrukujWyciag2(frmHistoriaRachunku& okno) {
    if (!Ustawiony(Operacje())) return;
    if (!PodajZakresRachunku(okno, kTytulWyciagu)) return;
    // Unlike mnuDrukujWyciag this passes true as the last argument and leaves the window attached
    // during the walk.
    DrukujWyciag(Operacje(), Rachunek(), std::nullopt, G().DataOd, G().DataDo, true);
}

void mnuWyciagNumer(frmHistoriaRachunku& okno) {
    if (!PrzygotujNumer(Operacje())) return;
    if (!PodajNumerWyciagu(okno)) return;
    Odlaczone(okno, [&] {
        // The chosen statement is passed here, so no range is asked for and both dates are simply
        // today's.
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

void mnuWyciagNumer2(frmHistoriaRachunku& okno) { WyciagNumer2ZOkna(okno, false); }
void mnuWyciagNumer2WedlugKwoty(frmHistoriaRachunku& okno) { WyciagNumer2ZOkna(okno, true); }

void mnuWyc2(frmHistoriaRachunku& okno) {
    // Even with nothing to print the window is told to attach to its operations again.
    if (!Operacje().otwarty() || Operacje().Eof()) {
        okno.EkranNieodswiezany(false, false);
        return;
    }
    if (!PodajZakresRachunku(okno, kTytulWyciagu)) return;
    zObslugaOkna(okno, "mnuWyc2", [&] {
        // The detaching lies inside the error frame, so after a failure the window is attached
        // again before the message is shown.
        Odlaczone(okno, [&] {
            DrukujWyciagZaOkres(db::Env().dbBaza(), Operacje(), Rachunek(), G().DataOd, G().DataDo, true,
                                G().NumerOperatora);
        });
    });
}

void mnuBiezace(frmHistoriaRachunku& okno) {
    db::Recordset& w = Operacje();
    if (!w.otwarty() || w.RecordCount() == 0) return;
    // The printout starts from the first row, wherever the user stood in the window.
    w.MoveFirst();
    if (w.Eof()) return;
    zObslugaOkna(okno, "mnuBiezace", [&] {
        DrukujZestawienieOkna(db::Env().dbBaza(), w, Rachunek(), true, G().NumerOperatora);
        if (w.RecordCount() > 0) w.MoveFirst();
    });
}

void mnuOperacje(frmHistoriaRachunku& okno) {
    // One walk at a time: the pause between sheets lets the menu start another.
    static bool trwa = false;
    if (trwa) return;
    const int przerwa = PrzerwaMiedzyFormatkami();
    db::Recordset& w = Operacje();
    if (!Ustawiony(w)) return;
    // Set after the guards, so their early returns leave the flag down. A failure must clear it as
    // well, or the command would stay blocked until the program ends.
    trwa = true;
    QPointer<frmHistoriaRachunku> oknoHistorii(&okno);
    try {
        DrukujOperacjeZOkna(db::Env().dbBaza(), w, przerwa, [](int ms) {
            // The local event loop keeps the windows responsive during the pause. The timer ends
            // the loop, and a pause of 0 ms also works because its signal is delivered once the
            // loop runs.
            QEventLoop petla;
            QTimer::singleShot(ms, &petla, &QEventLoop::quit);
            petla.exec();
        });
    } catch (...) {
        trwa = false;
        throw;
    }
    trwa = false;
    // The window may have been closed during a pause; its rows are then no longer ours.
    if (oknoHistorii && w.otwarty() && w.RecordCount() > 0) w.MoveLast();
}

void mnuPDFzOperacjami(frmHistoriaRachunku& okno) {
    db::Recordset& w = Operacje();
    if (!w.otwarty() || w.Eof()) return;
    // The PDF run walks the same recordset the window shows, so the user's row is remembered here
    // and restored below. Before the first row there is nothing to remember, and the invalid
    // bookmark skips the restoring.
    const db::Zakladka byl = w.Bof() ? db::Zakladka{} : w.Bookmark();
    PodajNumerWyciagu(okno);
    // The prompt's answer is read from the shared number, so zero skips the PDF while the row and
    // the cursor are still restored.
    if (Wybrany().NumerWyciagu > 0) pdf::UtworzPotwierdzeniaPDF(w, Wybrany().NumerWyciagu, Wybrany().RokWyciagu);
    if (byl.isValid() && w.otwarty()) w.setBookmark(byl);
    KursorNormalny();
}

void mnuOperacjeKasowe(frmHistoriaRachunku& okno) {
    if (!Ustawiony(Operacje())) return;
    if (!PodajZakresRachunku(okno, QStringLiteral("Podaj zakres dat za jakie drukować operacje kasowe"))) return;
    Globalne& g = G();
    g.TytulDialogu = QStringLiteral("Podaj tytuł dla wydruku");
    g.TrybOkna = 40;
    // Set after the range prompt, which uses the same field for its own answer. The text serves as
    // the suggested title going in and as the entered title coming out.
    g.TekstDialogu = TytulWplatKasowych();
    {
        formy::frmDajTekst d(&okno);
        // "Anuluj" prints nothing, as does a title emptied and confirmed.
        if (formy::PokazModalnie(d) != QDialog::Accepted || g.TekstDialogu.isEmpty()) return;
    }
    // Copied out of the shared field, so that a later dialog cannot change the title of this
    // printout.
    const QString tytul = g.TekstDialogu;
    Klepsydra();
    zObslugaOkna(okno, "mnuOperacjeKasowe", [&] {
        DrukujListeKasowa(Operacje(), Rachunek(), ListaKasowa::Wplaty, g.DataOd, g.DataDo, tytul);
        // Reached when the printout did not fail, so a title is remembered only for a list that
        // was printed.
        ZapiszTytulWplatKasowych(tytul);
    });
    KursorNormalny();
}

void mnuAutowyplaty(frmHistoriaRachunku& okno) {
    if (!Ustawiony(Operacje())) return;
    if (!PodajZakresRachunku(okno, QStringLiteral("Podaj zakres dat za jakie drukować operacje autowypłat"))) return;
    Klepsydra();
    zObslugaOkna(okno, "mnuAutowyplaty", [&] {
        DrukujListeKasowa(Operacje(), Rachunek(), ListaKasowa::Autowyplaty, G().DataOd, G().DataDo);
    });
    KursorNormalny();
}

void UstawWydrukiHistorii() {
    // The table belongs to the window class and is filled by name; entering a name again replaces
    // the earlier command.
    auto& p = frmHistoriaRachunku::PoleceniaHistorii();
    p[QStringLiteral("mnuDrukujHistorie")] = mnuDrukujHistorie;
    p[QStringLiteral("mnuDrukujWyciag")] = mnuDrukujWyciag;
    p[QStringLiteral("mnuDrukujWyciag2")] = mnuDrukujWyciag2;
    p[QStringLiteral("mnuWyciagNumer")] = mnuWyciagNumer;
    p[QStringLiteral("mnuStandard")] = mnuStandard;
    p[QStringLiteral("mnuWyciagNumer2")] = mnuWyciagNumer2;
    p[QStringLiteral("mnuWyciagNumer2WedlugKwoty")] = mnuWyciagNumer2WedlugKwoty;
    p[QStringLiteral("mnuWyc2")] = mnuWyc2;
    p[QStringLiteral("mnuBiezace")] = mnuBiezace;
    p[QStringLiteral("mnuOperacje")] = mnuOperacje;
    p[QStringLiteral("mnuPDFzOperacjami")] = mnuPDFzOperacjami;
    p[QStringLiteral("mnuOperacjeKasowe")] = mnuOperacjeKasowe;
    p[QStringLiteral("mnuAutowyplaty")] = mnuAutowyplaty;
    // The account list prints the statements of one day of every account without a dialog.
    rachunki::Uslugi().WyciagNumer2Format = [](int numer, int rok, bool wedlugKwoty, bool pokazDialog) {
        // The printout reads the shared choice, so the number and year are stored there first.
        // This replaces whatever statement was chosen in the window before.
        Wybrany().NumerWyciagu = static_cast<qint16>(numer);
        Wybrany().RokWyciagu = static_cast<qint16>(rok);
        mnuWyciagNumer2Format(wedlugKwoty, pokazDialog);
    };
    rachunki::Uslugi().DrukujOperacjeBiezace = [] { DrukujOperacjeBiezace(db::Env().rsdatBiezace(), Rachunek()); };
}

} // namespace klient::wyciagi
