/*
 * Deletes transfers from the queue, either the current one or the rows of the window, and records
 * the deletions in the journal. The checks on rights, operator and a running transmission are made
 * on the recordset, and the rows that pass are copied into a list. `usun` then works from that
 * list alone and lets the database decide again whether a row may still go.
 */
#include "transfers/UsuwaniePrzelewow.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/Blokada.h"
#include "transfers/Przelew.h"
#include "transfers/ZapisListy.h"

#include <vector>

namespace klient::przelewy {

namespace {

bool wPaczceWysylanej(const db::Recordset& rs) {
    return rs.liczba(QStringLiteral("Numer_transmisji")) == przelew::wysylka::WPaczce;
}

// Holds all that `usun` needs, with the journal text composed while the row can still be read.
struct DoUsuniecia {
    qint64 rowid;
    qint64 numer;
    QString wpis;
};

DoUsuniecia opis(const db::Recordset& rs) {
    return {rs.rowid(), rs.liczba(QStringLiteral("Numer_przelewu")), WpisUsuniecia(rs)};
}

// Deletes the transfers still unsent, each with its journal line, in one transaction.
int usun(db::Polaczenie& p, const std::vector<DoUsuniecia>& lista) {
    if (lista.empty()) return 0;
    int ile = 0;
    db::Transakcja t(p);
    for (const DoUsuniecia& d : lista) {
        // The transfer number is matched as well as the rowid, so a rowid now held by another
        // transfer deletes nothing. The two transmission conditions repeat the unsent test at the
        // moment of deletion.
        const int n = p.wykonaj(QStringLiteral("DELETE FROM Przelewy WHERE rowid = ? AND Numer_przelewu = ? "
                                               "AND Numer_transmisji <= 0 AND Numer_transmisji_2 = 0"),
                                {d.rowid, d.numer});
        if (n == 0) continue;   // sent or deleted on another terminal meanwhile
        ZapiszWDzienniku(p, d.wpis);
        ++ile;
    }
    // An exception in the loop skips this call, so neither the deletions nor their journal lines
    // are committed.
    t.zatwierdz();
    return ile;
}

} // namespace

QString WpisUsuniecia(const db::Recordset& rs) {
    return QStringLiteral("Usunięcie przelewu:") + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))) +
           QStringLiteral(" kwota:") +
           FormatujWzorcem(rs.kwota(QStringLiteral("Kwota")), QStringLiteral("### ### ### ##0.00")).trimmed() +
           QLatin1Char(' ') + rs.tekst(QStringLiteral("Nazwa_odbiorcy_1"));
}

bool UsunBiezacy(db::Polaczenie& p, db::Recordset& rs) {
    if (!Mamprawo(11, true)) return false;
    if (!G().ListaDoWyslania || !maBiezacy(rs)) return false;
    // `JestTransmisja` is asked only when the transfer is in a package being sent; for other
    // transfers a transmission is no obstacle.
    if (wPaczceWysylanej(rs) && JestTransmisja(true, false)) return false;
    if (rs.liczba(QStringLiteral("Operator")) != G().NumerOperatora && !Mamprawo(18, true)) return false;
    if (MsgBox(QStringLiteral("Usunąć przelew numer ") + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))) +
                   QLatin1Char('?'),
               Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga")) == Odpowiedz::Tak) {
        usun(p, {opis(rs)});
        // Leaves the deleted row; if it was the last one, the cursor goes back to the end of the
        // list instead of staying past it.
        rs.MoveNext();
        if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
    }
    return true;
}

bool UsunPrzelewy(db::Polaczenie& p, db::Recordset& rs, bool tylkoZaznaczone, int* usuniete) {
    // Zeroed before the checks, so that early returns report 0 as well.
    if (usuniete) *usuniete = 0;
    if (!Mamprawo(11, true)) return false;
    if (!G().ListaDoWyslania || !maBiezacy(rs)) return false;
    // This covers the current row only; the loop below makes the same test for the others.
    if (wPaczceWysylanej(rs) && JestTransmisja(true, false)) return false;
    const QString pytanie = tylkoZaznaczone ? QStringLiteral("Usunąć wszystkie przelewy zaznaczone ?")
                                            : QStringLiteral("Usunąć wszystkie wybrane przelewy ?");
    if (MsgBox(pytanie, Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga")) != Odpowiedz::Tak) return true;
    std::vector<DoUsuniecia> lista;
    bool odmowiono = false;
    bool wolna = false;   // the lock found free once over the rows: not waited for again
    // The loop only collects, so no row disappears while the cursor moves.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (tylkoZaznaczone && !rs.flaga(QStringLiteral("Wyslij"))) continue;
        if (rs.liczba(QStringLiteral("Operator")) != G().NumerOperatora) {
            // The refusal is shown for the first refused row of the run only.
            if (!Mamprawo(18, !odmowiono)) {
                odmowiono = true;
                continue;
            }
        }
        if (wPaczceWysylanej(rs) && !wolna) {
            // A row in a package being sent is skipped while the transmission lasts, and the next
            // such row asks again.
            if (JestTransmisja(true, false)) continue;
            wolna = true;
        }
        lista.push_back(opis(rs));
    }
    // Can be less than the size of `lista`, since `usun` passes over rows sent or deleted since
    // they were collected.
    const int ile = usun(p, lista);
    if (usuniete) *usuniete = ile;
    return true;
}

} // namespace klient::przelewy
