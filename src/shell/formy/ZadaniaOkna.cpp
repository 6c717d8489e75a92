/*
 * Shows on the toolbar and in the menu which requests are set for the next transmission, and
 * handles two menu items that switch a stored setting. PokazZnaczniki puts one set of marks on the
 * buttons and actions; OdnowZnaczniki reads a fresh set and passes it on. The property "znak"
 * holds the mark as last set here, and the click handlers go by it.
 */
#include "shell/formy/ZadaniaOkna.h"

#include "common/Parametry.h"
#include "common/Uprawnienia.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "shell/formy/GlowneOkno.h"
#include "shell/Zadania.h"

#include <QAction>

namespace klient::shell {

namespace {

// A menu item's mark, kept in a property as well: a click toggles a checkable item
// before its handler runs, and the handlers need the mark as it stood.
void ustawZnak(QAction* a, bool znak) {
    // A menu item that the window does not have is skipped.
    if (!a) return;
    a->setCheckable(true);
    a->setChecked(znak);
    a->setProperty("znak", znak);
}

bool znak(QAction* a) { return a && a->property("znak").toBool(); }

} // namespace

void PokazZnaczniki(frmMain& okno, const ZnacznikiZadan& z) {
    // The first name is both the key of the toolbar button and the text from which PodpisPrzycisku
    // makes its caption.
    const struct {
        const char* klucz;
        const char* menu;
        bool wartosc;
    } znaki[] = {
        {"Przelewy", "mnuPrzelewy", z.przelewy}, {"Wyciagi", "mnuWyciagi", z.wyciagi},
        {"Poczta", "mnuPoczta", z.poczta},       {"Kursy walut", "mnuKursy", z.kursy},
        {"Gielda", "mnuGielda", z.gielda},       {"Zlecenia", "mnuZlecenia", z.zlecenia},
        {"Pliki", "mnuPliki", z.pliki},
    };
    for (const auto& p : znaki) {
        if (QAction* b = okno.przycisk(QString::fromLatin1(p.klucz)))
            b->setText(PodpisPrzycisku(QString::fromLatin1(p.klucz), p.wartosc));
        ustawZnak(okno.akcja(QString::fromLatin1(p.menu)), p.wartosc);
    }
    ustawZnak(okno.akcja(QStringLiteral("mnuPobierzBazeBankow")), z.bazaBankow);
    ustawZnak(okno.akcja(QStringLiteral("mnuAktualizujKontrahentow")), z.kontrahenci);
    ustawZnak(okno.akcja(QStringLiteral("mnuAktualizujExe")), z.aktualizacja);
}

void OdnowZnaczniki(frmMain& okno) {
    // The marks are read before PokazZnaczniki is entered, so a failed read changes none of them.
    zObsluga(okno.windowTitle() + QStringLiteral(" OdnowPasek "), [&] { PokazZnaczniki(okno, OdczytajZnaczniki()); });
}

// --- The settings switched by a menu mark ----------------------------------------------

void frmMain::mnuAktualizujKontrahentow_Click() {
    QAction* a = akcja(QStringLiteral("mnuAktualizujKontrahentow"));
    // Takes back the toggle Qt has just made, so the item shows the old mark while the setting is
    // being switched.
    ustawZnak(a, znak(a));
    // The result becomes the new mark, so the menu follows what PrzelaczUstawienie returned and
    // not the click.
    ustawZnak(a, PrzelaczUstawienie(QStringLiteral("Wyslij kontra"), znak(a)));
}

void frmMain::mnuAktualizujExe_Click() {
    QAction* a = akcja(QStringLiteral("mnuAktualizujExe"));
    // The click's own toggle is taken back here too, before the setting is switched.
    ustawZnak(a, znak(a));
    ustawZnak(a, PrzelaczUstawienie(QStringLiteral("Aktualizuj EXE"), znak(a)));
}

} // namespace klient::shell
