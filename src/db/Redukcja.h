#pragma once
// Removal of old records: the automatic reduction at start-up and the manual one of
// the dialog frmRedukcja. Each run deletes in one transaction on the shared
// connection, with its journal lines inside it, except the booked operations: that
// transaction records their period, and they go after its commit in portions
// (db::UsuwanieHistorii), finished by the next start or run after a stop.
#include "db/Kopie.h"
#include "db/Migracja.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace klient::db {

// Once per calendar month, when "Czas autoredukcji" (G().CzasAutoredukcji) is above
// 12 months and the user agrees: deletes the answered archive of transfers and
// currency orders, closed packages, transmissions, statement entries and journal
// lines dated up to now minus that many months, stores the cutoff as "Data
// autoredukcji", then compacts the database. Failures are reported and roll back. A
// month whose run another terminal committed while the question waited is not run again.
void Autoredukcja(const CzytajParametrFn& czytajParametr, const DoDziennikaFn& doDziennika);

// The cutoff of a run started at `teraz`: that many calendar months earlier (a day the
// month lacks becomes its last day).
QDateTime CiecieAutoredukcji(const QDateTime& teraz, int miesiecy);

// The choices of the manual reduction: a period and the kinds of records.
struct WyborRedukcji {
    QDate od;
    QDate do_;
    bool przelewy = false;            // archived transfers and closed packages
    bool przelewyOdrzucone = false;   // rejected transfers
    bool zlecenia = false;            // archived currency orders
    bool transmisje = false;
    bool wyciagi = false;             // statement and history entries
    bool dziennik = false;            // change journal
    bool banki = false;               // bank directory, tax forms, controlled accounts
    bool kontrahenci = false;
};

// Deletes the booked operations of the days up to `do_` (and from `od`, when given), each
// stamped day once (UsunZeStemplami), in portions (db::UsuwanieHistorii), with whatever
// else was recorded for deletion. Returns the rows deleted.
int UsunHistorie(Polaczenie& p, QDate do_, std::optional<QDate> od = std::nullopt);

// The first day of the period the dialog proposes; another one is warned about.
inline QDate PoczatekRedukcji() { return QDate(1999, 1, 1); }

// The manual reduction ("OK" of the dialog): asks, deletes the ticked kinds in the
// order of the dialog in one transaction, unticks each kind it handled, and shows
// "Redukcja wykonana" after the commit. Transmissions can go only up to the day before
// the last one: a later end date stops the run there with a message, and what was
// deleted before is committed. A failure rolls the whole run back (journal lines
// included) and is thrown; the kinds unticked before it stay unticked. A failure of the
// booked operations' portions, after the commit, is thrown too, without "Redukcja
// wykonana": their period stays recorded, and the next start finishes it.
// `terminalKlienta`: the edition flag; it chooses which transfers count as archived.
void RedukcjaZapisow(WyborRedukcji& wybor, bool terminalKlienta, const DoDziennikaFn& doDziennika);

} // namespace klient::db
