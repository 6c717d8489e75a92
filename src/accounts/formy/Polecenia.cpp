/*
 * Carries out the commands that open the account list, open one account's history and export
 * history to files. They talk to their windows through shared state: the result sets of db::Env()
 * hold accounts and bookings, and the fields of G() carry captions, dates and answers to and from
 * the dialogs. In the export an empty TekstDialogu after a dialog ends the command before anything
 * is written.
 */
#include "accounts/formy/Polecenia.h"

#include "accounts/EksportHistorii.h"
#include "accounts/formy/frmHistoriaRachunku.h"
#include "accounts/formy/frmListaRachunkow.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QApplication>
#include <QDir>

namespace klient::rachunki {

using namespace klient::formy;

PoPoleceniu mnuRachunki(QWidget& okno) {
    QWidget* rodzic = &okno;
    auto& env = db::Env();
    zObsluga(QStringLiteral("Rachunki"), [&] {
        if (env.rsdatRachunki().otwarty()) env.rsdatRachunki().Close();
        env.datRachunki(QString::number(G().NumerOperatora));
        // This return leaves the lambda, not the command, so the set loaded above is still cleaned
        // up below.
        if (!Mamprawo(5, true)) return;
        frmListaRachunkow okno(rodzic);
        PokazModalnie(okno);
    });
    // A failure to clean up is swallowed; the command still ends normally.
    try {
        env.rsdatRachunki().clearFilter();
        env.rsdatRachunki().Close();
    } catch (...) {
    }
    return PoPoleceniu::Nic;
}

void PokazHistorie(QWidget* rodzic) {
    auto& env = db::Env();
    db::Recordset& w = env.rsdatWyciagi();
    if (w.otwarty()) w.Close();
    QCoreApplication::processEvents();
    const QDate dzis = Dzis();
    env.datWyciagi(env.rsdatRachunki().liczba(QStringLiteral("NrRach")), DataISO(dzis.addDays(-92)), DataISO(dzis));
    frmHistoriaRachunku okno(rodzic);
    PokazModalnie(okno);
}

void EksportujHistorie(QWidget* rodzic, qint64 nrRach) {
    zObsluga(QStringLiteral("ExportPrzelewow EksportujHistorie "), [&] {
        auto& g = G();
        g.TytulDialogu = QStringLiteral("Podaj zakres dat");
        g.DataDo = Dzis();
        g.DataOd = Dzis().addDays(-1);
        {
            frmPodajZakresDat d(rodzic);
            PokazModalnie(d);
        }
        if (g.TekstDialogu.isEmpty()) return;
        // Copied because the fields of G() are shared and another dialog follows before the dates
        // are used.
        const QDate od = g.DataOd, do_ = g.DataDo;
        // The check for an empty history is made for a single account; an export of all accounts
        // goes straight on to the folder.
        if (nrRach != WszystkieRachunki && !MaHistorie(nrRach, od, do_)) {
            PowiedzBrakHistorii(od, do_);
            return;
        }
        // The same field first proposes the home folder and then returns the chosen one.
        g.TekstDialogu = QDir::homePath();
        {
            frmWybierzKatalog d(rodzic);
            PokazModalnie(d);
        }
        if (g.TekstDialogu.isEmpty()) return;
        const auto wynik = ZapiszHistorie(db::Env().rsdatRachunki(), nrRach, od, do_, g.TekstDialogu);
        if (wynik == WynikEksportu::BladIdentyfikacji) {
            MsgBox(QStringLiteral("Błąd identyfikacji rachunku"));
            return;
        }
        // Say where the files went: the folder was chosen a step before, and both names are fixed.
        QStringList pliki = PlikiHistorii(g.TekstDialogu);
        for (QString& p : pliki) p = QDir::toNativeSeparators(p);
        MsgBox(QStringLiteral("Koniec operacji\nZapisano pliki:\n") + pliki.join(QLatin1Char('\n')));
    });
}

} // namespace klient::rachunki
