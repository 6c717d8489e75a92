/*
 * Menu commands that open the counterparty windows modally. The list commands prepare a shared
 * record set of db::Env() and hand it to pokazListe, which checks the permission, shows the window
 * and closes the set.
 */
#include "counterparties/Polecenia.h"

#include "common/Uprawnienia.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "counterparties/frmFormularzeUS.h"
#include "counterparties/frmKontrahenci.h"
#include "counterparties/frmRachunkiKontrolowane.h"
#include "counterparties/frmUrzadSkarbowy.h"
#include "counterparties/frmZagraniczniKontrahenci.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "shell/dialogi/Modalne.h"

namespace klient::kontrahenci {
namespace {

// Closes the set when the command ends, however it ended.
struct ZamknijPoTym {
    db::Recordset& rs;
    ~ZamknijPoTym() {
        // The set may have been closed already while the window was up, hence the test.
        if (rs.otwarty()) rs.Close();
    }
};

// Shows the window over `rs` in plain mode and closes the set afterwards, however it ended.
template <class Okno>
void pokazListe(db::Recordset& rs, QWidget* rodzic, bool prawo) {
    G().TrybWyboru = false;
    // Declared before the permission check, so a refusal also closes the set, and before the
    // window, so the window is destroyed first.
    const ZamknijPoTym zamknij{rs};
    if (prawo && !Mamprawo(2, true)) return;
    Okno okno(rodzic);
    PokazModalnie(okno);
}

} // namespace

void mnuKontrahenci(QWidget* rodzic) {
    db::Recordset& rs = db::Env().rsdatKontrahenci();
    if (!rs.otwarty()) db::Env().datKontrahenci(QStringLiteral("0"));
    pokazListe<frmKontrahenci>(rs, rodzic, true);
}

void mnuKontrahenciZagraniczni(QWidget* rodzic) {
    db::Recordset& rs = db::Env().rsdatKontrahenci();
    // The domestic list uses this same set, so one still open could hold the wrong rows; it is
    // closed and opened again with "2".
    if (rs.otwarty()) rs.Close();
    db::Env().datKontrahenci(QStringLiteral("2"));
    pokazListe<frmZagraniczniKontrahenci>(rs, rodzic, true);
}

void mnuPlatnicyUS(QWidget* rodzic) {
    db::Recordset& rs = db::Env().rsdatUS();
    if (!rs.otwarty()) db::Env().datUS();
    pokazListe<frmUrzadSkarbowy>(rs, rodzic, true);
}

void mnuRachunkiKontrolowane(QWidget* rodzic) {
    db::Recordset& rs = db::Env().rsdatKontrolowane();
    if (rs.otwarty()) rs.Close();
    // The set is not opened here; the guard closes it if it is open when the command ends.
    const ZamknijPoTym zamknij{rs};
    frmRachunkiKontrolowane okno(rodzic, false);
    PokazModalnie(okno);
}

void mnuFormularzeUS(QWidget* rodzic) {
    frmFormularzeUS okno(rodzic);
    PokazModalnie(okno);
}

} // namespace klient::kontrahenci
