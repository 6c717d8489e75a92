/*
 * Runs the main window's counterparty commands: each gets its result set ready, shows a list
 * window modally and returns the same result, Nic. The three counterparty lists go through
 * pokazListe, which also tests the right. The domestic and foreign lists share one set and differ
 * in the kind it is run with, "0" or "2".
 */
#include "counterparties/formy/Polecenia.h"

#include "common/Uprawnienia.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "counterparties/formy/frmFormularzeUS.h"
#include "counterparties/formy/frmKontrahenci.h"
#include "counterparties/formy/frmRachunkiKontrolowane.h"
#include "counterparties/formy/frmUrzadSkarbowy.h"
#include "counterparties/formy/frmZagraniczniKontrahenci.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "common/formy/Modalne.h"

namespace klient::kontrahenci {
namespace {

// Closes the set when the command ends, however it ended.
struct ZamknijPoTym {
    db::Recordset& rs;
    ~ZamknijPoTym() {
        if (rs.otwarty()) rs.Close();
    }
};

// Shows the window over `rs` in plain mode and closes the set afterwards, however it ended.
template <class Okno>
formy::PoPoleceniu pokazListe(db::Recordset& rs, QWidget* rodzic, bool prawo) {
    // Must come before the window is built, because its base class reads the flag in the
    // constructor.
    G().TrybWyboru = false;
    // Declared before the window and so destroyed after it: the window refers to the set until its
    // own end. The guard also closes the set when the right is refused.
    const ZamknijPoTym zamknij{rs};
    if (prawo && !Mamprawo(2, true)) return formy::PoPoleceniu::Nic;
    Okno okno(rodzic);
    formy::PokazModalnie(okno);
    return formy::PoPoleceniu::Nic;
}

} // namespace

formy::PoPoleceniu mnuKontrahenci(QWidget& okno) {
    QWidget* rodzic = &okno;
    db::Recordset& rs = db::Env().rsdatKontrahenci();
    if (!rs.otwarty()) db::Env().datKontrahenci(QStringLiteral("0"));
    return pokazListe<frmKontrahenci>(rs, rodzic, true);
}

formy::PoPoleceniu mnuKontrahenciZagraniczni(QWidget& okno) {
    QWidget* rodzic = &okno;
    db::Recordset& rs = db::Env().rsdatKontrahenci();
    // The set may still hold rows of another kind, so it is closed and run again with "2".
    if (rs.otwarty()) rs.Close();
    db::Env().datKontrahenci(QStringLiteral("2"));
    return pokazListe<frmZagraniczniKontrahenci>(rs, rodzic, true);
}

formy::PoPoleceniu mnuPlatnicyUS(QWidget& okno) {
    QWidget* rodzic = &okno;
    db::Recordset& rs = db::Env().rsdatUS();
    if (!rs.otwarty()) db::Env().datUS();
    return pokazListe<frmUrzadSkarbowy>(rs, rodzic, true);
}

formy::PoPoleceniu mnuRachunkiKontrolowane(QWidget& okno) {
    QWidget* rodzic = &okno;
    db::Recordset& rs = db::Env().rsdatKontrolowane();
    if (rs.otwarty()) rs.Close();
    const ZamknijPoTym zamknij{rs};
    frmRachunkiKontrolowane lista(rodzic, false);
    formy::PokazModalnie(lista);
    return formy::PoPoleceniu::Nic;
}

formy::PoPoleceniu mnuFormularzeUS(QWidget& okno) {
    QWidget* rodzic = &okno;
    // No guard here: the window opens the set of datPITY itself, and it stays open for the next
    // use.
    frmFormularzeUS lista(rodzic);
    formy::PokazModalnie(lista);
    return formy::PoPoleceniu::Nic;
}

} // namespace klient::kontrahenci
