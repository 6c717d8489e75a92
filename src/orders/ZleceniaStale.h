#pragma once
// Dispositions about the standing orders that the bank keeps for an account: a change
// (kind "O") or a cancellation (kind "S"), each a row of `Przelewy` tied to its order by
// `IdZlec` = the order's `NrZlec` and to the account by `NrRach`. A disposition is pending
// while it waits in the queue unanswered (`Numer_transmisji` and `Numer_transmisji_2` 0,
// `Statut` 1); one pending disposition blocks or is reopened by the next command.
#include <QString>

#include <functional>
#include <optional>

namespace klient::db {
class Polaczenie;
class Recordset;
} // namespace klient::db

namespace klient::zlecenia {

struct Dyspozycja {
    qint64 numer = 0;   // Numer_przelewu
    QString zus;        // kind
};

// Opens `rs` over the pending dispositions of the order, the first (by Numer_transmisji,
// then Numer_przelewu) current.
void OtworzOczekujace(db::Recordset& rs, db::Polaczenie& p, qint64 nrRach, qint64 idZlec);

// The first pending disposition of the order, if any.
std::optional<Dyspozycja> OczekujacaDyspozycja(db::Polaczenie& p, qint64 nrRach, qint64 idZlec);

// The status line of an order: "Zlecenie w trakcie modyfikacji!" for a pending change,
// "Zlecenie w trakcie usuwania!" for any other pending kind, "" without one.
QString StatusZlecenia(const std::optional<Dyspozycja>& d);
QString StatusZlecenia(db::Polaczenie& p, const db::Recordset& zlecenia);

// Fills the current (new) row of `przelewy` as a disposition of kind `zus` about the
// current order of `zlecenia`, debiting `rachunekKarty` (the account whose card opened
// the list), with the transfer number `numer`.
void WypelnijDyspozycje(db::Recordset& przelewy, const db::Recordset& zlecenia, const QString& zus,
                        const QString& rachunekKarty, int numer);

// "Usuń zlecenie": a cancellation of the current order, saved at once after the
// operator's consent. Messages through the Dialogs seam; failures are thrown.
void OdwolajZlecenie(db::Polaczenie& p, const db::Recordset& zlecenia, const QString& rachunekKarty);

// "Wyślij modyfikacje zlecenia": a change of the current order, new or the pending one
// reopened, completed in `edytor` (the standing-order editor on the row, which saves it or
// sets EdycjaAnulowana). Failures are thrown; the row's unsaved changes are then dropped.
void ModyfikujZlecenie(db::Polaczenie& p, const db::Recordset& zlecenia, const QString& rachunekKarty,
                       const std::function<void(db::Recordset& przelewy)>& edytor);

} // namespace klient::zlecenia
