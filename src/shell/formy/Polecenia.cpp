/*
 * Carries out the shell's menu commands: bank directory, journal, settings, transmission requests
 * and help. Each command gets the main window as parent, checks a right where one is needed, shows
 * its window modally or opens a file, and returns a PoPoleceniu value to its caller. Commands that
 * open a file in an outside program return Nic, the others Odnow, even when the right was refused.
 */
#include "shell/formy/Polecenia.h"

#include "common/Parametry.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Processes.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "shell/Zadania.h"
#include "shell/formy/BazaBankow.h"
#include "shell/formy/DziennikOkno.h"
#include "shell/formy/OProgramie.h"
#include "shell/formy/frmOptions.h"

#include <QDir>
#include <QFileInfo>

namespace klient::shell {

namespace {

using formy::PoPoleceniu;

// The caption with which the main window reports what a command does not report itself.
QString podpis(QWidget& okno) { return okno.window()->windowTitle(); }

// The caller may have set the hourglass before building the window, so the normal cursor is put
// back once the window closes.
void pokazModalnie(QDialog& f) {
    formy::PokazModalnie(f);
    KursorNormalny();
}

void brakPomocy(QWidget& okno) {
    MsgBox(QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
           Przyciski::OK, Ikona::Informacja, podpis(okno));
}

PoPoleceniu przelacz(Zadanie z) {
    PrzelaczZadanie(z);
    return PoPoleceniu::Odnow;
}

} // namespace

PoPoleceniu mnuBazaBankow(QWidget& okno) {
    if (Mamprawo(2, true)) {
        zObsluga(podpis(okno), [&] {
            // A bank recordset left open from earlier use is closed, so the window does not start
            // from old data or an old position.
            if (db::Env().rsdatBanki().otwarty()) db::Env().rsdatBanki().Close();
            Klepsydra();
            frmBazaBankow f(&okno);
            pokazModalnie(f);
        });
    }
    return PoPoleceniu::Odnow;
}

PoPoleceniu mnuDziennik(QWidget& okno) {
    if (Mamprawo(10, true)) {
        Klepsydra();
        // A journal that cannot be read is reported, and its window is not shown.
        zObsluga(podpis(okno), [&] {
            // Unlike the bank directory, a journal that is already open is used as it stands;
            // datDziennik is called only for a closed one.
            if (!db::Env().rsdatDziennik().otwarty()) db::Env().datDziennik();
            frmDziennik f(&okno);
            pokazModalnie(f);
        });
        // This stands outside the guarded block because a failed read skips pokazModalnie, and the
        // hourglass would otherwise stay on.
        KursorNormalny();
    }
    return PoPoleceniu::Odnow;
}

PoPoleceniu mnuToolsOptions(QWidget& okno) {
    if (Mamprawo(4, true)) {
        Klepsydra();
        frmOptions f(&okno);
        pokazModalnie(f);
    }
    // The settings are read again in every case, also when the right was refused or the dialog was
    // cancelled.
    WczytajParametry(false);
    return PoPoleceniu::Odnow;
}

PoPoleceniu mnuKursy(QWidget&) { return przelacz(Zadanie::Kursy); }
PoPoleceniu mnuGielda(QWidget&) { return przelacz(Zadanie::Gielda); }
PoPoleceniu mnuPobierzBazeBankow(QWidget&) { return przelacz(Zadanie::BazaBankow); }

PoPoleceniu mnuHelpContents(QWidget& okno) {
    // The file is looked for first, so a missing manual brings the general help message rather
    // than an attempt to open it.
    const QString podrecznik = PlikProgramu(QStringLiteral("tqklient.pdf"));
    if (QFileInfo::exists(podrecznik)) {
        OtworzPlikLubPowiedz(podrecznik);
        return PoPoleceniu::Nic;
    }
    brakPomocy(okno);
    return PoPoleceniu::Odnow;
}

PoPoleceniu mnuHelpSearchForHelpOn(QWidget& okno) {
    brakPomocy(okno);
    return PoPoleceniu::Odnow;
}

PoPoleceniu mnuWersje(QWidget& okno) {
    const QString plik = PlikProgramu(QStringLiteral("wersje.txt"));
    if (QFileInfo::exists(plik)) {
        OtworzPlikLubPowiedz(plik);
        return PoPoleceniu::Nic;
    }
    // The message gives the full path in the separators of the platform, so the operator can see
    // where the file was expected.
    MsgBox(QStringLiteral("Brak pliku ") + QDir::toNativeSeparators(plik)
               + QStringLiteral(" z opisem zmian wersji programu."),
           Przyciski::OK, Ikona::Informacja, podpis(okno));
    return PoPoleceniu::Odnow;
}

PoPoleceniu mnuHelpAbout(QWidget& okno) {
    frmAbout f(&okno);
    pokazModalnie(f);
    return PoPoleceniu::Odnow;
}

} // namespace klient::shell
