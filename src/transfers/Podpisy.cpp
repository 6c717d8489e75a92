/*
 * Guards and carries out the signature commands on a transfer result set. Removal goes through
 * shared helpers that detect a signature, blank it in the set and recognise a row of the package
 * being sent; the database changes only at the ZapiszZmiany call that ends each removal. Rights,
 * transmission state and the user's answer are settled before the first row is blanked.
 */
#include "transfers/Podpisy.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Blokada.h"
#include "transfers/Numeracja.h"
#include "authorization/KodujTekst.h"
#include "transfers/Przelew.h"
#include "transfers/ZapisListy.h"

namespace klient::przelewy {

namespace {

bool podpisany(const db::Recordset& rs) {
    return !JestPuste(rs.value(QStringLiteral("Podpis_1"))) || !JestPuste(rs.value(QStringLiteral("Podpis_2"))) ||
           !JestPuste(rs.value(QStringLiteral("Autoryzacje")));
}

void wyczysc(db::Recordset& rs) {
    rs.setValue(QStringLiteral("Podpis_1"), QString());
    rs.setValue(QStringLiteral("Podpis_2"), QString());
    rs.setValue(QStringLiteral("Autoryzacje"), QStringLiteral(" "));
}

bool wPaczceWysylanej(const db::Recordset& rs) {
    return rs.liczba(QStringLiteral("Numer_transmisji")) == przelew::wysylka::WPaczce;
}

} // namespace

bool PrzygotujPodpisywanie(db::Recordset& rs, int slot) {
    Globalne& g = G();
    if (g.TypAutoryzacji == 0 || !maBiezacy(rs)) return false;
    // Tested before a number is taken, so a call refused for a running transmission uses up no
    // number.
    if (JestTransmisja(true, false)) return false;
    if (rs.liczba(QStringLiteral("Numer_przelewu")) < 1) rs.setValue(QStringLiteral("Numer_przelewu"), DajNumerPrzelewu());
    g.TrybOkna = slot;
    if (g.TrwaAutoryzacja) return false;
    Klepsydra();
    return true;
}

void UsunPodpisy(db::Polaczenie& p, db::Recordset& rs) {
    if (!G().ListaDoWyslania || !maBiezacy(rs)) return;
    if (!Mamprawo(22, true) || !Mamprawo(24, true)) return;
    if (!podpisany(rs)) return;
    // Only a row in the package has to wait for the transmission; other rows can lose their
    // signatures while one runs.
    if (wPaczceWysylanej(rs) && JestTransmisja(true, false)) return;
    if (MsgBox(QStringLiteral("Usunąć autoryzację "), Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga")) !=
        Odpowiedz::Tak)
        return;
    wyczysc(rs);
    ZapiszZmiany(p, rs, QString(), db::adAffectCurrent);
}

void UsunWszystkiePodpisy(db::Polaczenie& p, db::Recordset& rs) {
    if (!G().ListaDoWyslania || !maBiezacy(rs)) return;
    if (JestTransmisja(true, false)) return;
    if (!Mamprawo(22, true) || !Mamprawo(24, true)) return;
    if (MsgBox(QStringLiteral("Usunąć wszystkie autoryzacje przelewów "), Przyciski::TakNie, Ikona::Pytanie,
               QStringLiteral("Uwaga")) != Odpowiedz::Tak)
        return;
    db::PowrotDoWiersza powrot(rs);
    bool wolna = false;   // the lock found free once over the rows: not waited for again
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (!podpisany(rs)) continue;
        // A transmission may have begun while the question stood open, so the first signed package
        // row tests again; with three such rows the test still runs once.
        if (wPaczceWysylanej(rs) && !wolna) {
            if (JestTransmisja(true, false)) {
                // Rows blanked earlier in the loop are only pending, and dropping them here keeps
                // the removal all or nothing.
                rs.CancelBatch();
                return;
            }
            wolna = true;
        }
        wyczysc(rs);
    }
    powrot.wroc();
    ZapiszZmiany(p, rs);
}

void ZweryfikujPodpisy(db::Recordset& rs) {
    if (!rs.otwarty() || rs.RecordCount() == 0) return;
    // Unmarked rows are passed over without calling AutoryzacjaOK, so they cannot end the walk.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.flaga(QStringLiteral("Wyslij")) && !AutoryzacjaOK(rs)) break;
    rs.MoveFirst();
}

QString PodpisNaEkran(const QString& kod) {
    // With the marker in third place, "07" and the rest shows as "07", while "00" or two letters
    // convert to 0 and the code is shown whole.
    if (kod.size() >= 3 && kod.at(2) == QChar(autoryzacja::kodowanie::Znacznik) && kod.left(2).toInt() > 0) return kod.left(2);
    return kod;
}

} // namespace klient::przelewy
