/*
 * Runs three menu commands of the main window, each opening a modal window and telling the caller
 * whether to refresh. Only the mail command can ask for a refresh, when the editor was shown; the
 * other two display data and return Nic.
 */
#include "mail/formy/Polecenia.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "mail/PlikiPoczty.h"
#include "mail/formy/frmListaKursowWalut.h"
#include "mail/formy/frmTekst.h"
#include "shell/Zadania.h"

#include <QDir>

namespace klient::poczta {

formy::PoPoleceniu mnuPoczta(QWidget& okno) {
    const bool pokazano = shell::EdytujPoczte([&okno] {
        frmTekst edytor(db::Env().dbBaza(), &okno);
        // Has to follow the constructor, which takes the mail from G(), and precede showing,
        // because closing decides by it whether the mail goes to the request row.
        edytor.zapisujWSkrypcie();
        formy::PokazModalnie(edytor);
    });
    return pokazano ? formy::PoPoleceniu::Odnow : formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuKursyWalut(QWidget& okno) {
    Klepsydra();
    frmListaKursowWalut lista(db::Env().dbBaza(), &okno);
    formy::PokazModalnie(lista);
    KursorNormalny();
    return formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuBiuletyn(QWidget& okno) {
    const auto tekst = TekstBiuletynu(QDir(G().KatalogProgramu).filePath(QStringLiteral("archiwum/biuletyn.dat")));
    if (!tekst) {
        MsgBox(QStringLiteral("Brak biuletynu !"));
        return formy::PoPoleceniu::Nic;
    }
    PokazTekst(&okno, db::Env().dbBaza(), {*tekst, QStringLiteral("Biuletyn"), 0, false});
    return formy::PoPoleceniu::Nic;
}

} // namespace klient::poczta
