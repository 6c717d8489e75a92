#pragma once
// Statement requests: per account the range `Od_daty` .. `Do_daty` of `Rachunki` (and
// `JPK`, a tax-audit statement file for the range). Every account with both dates is
// asked for in every package until the range is removed.
#include <QDate>
#include <QDateTime>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

// The default range of every account, in one transaction: from the latest booking day of
// the last 92 days (else seven days before now), never later than a start already
// requested, to now; then the request row's SaWyciagi. An empty account table changes
// nothing. Errors are thrown.
void WypelnijWyciagi(db::Polaczenie& p);

// Every account gets the range `od` .. `do_`, in one transaction.
void UstawWszystkieZakresy(db::Polaczenie& p, const QDate& od, const QDate& do_);
// Every account's range is removed (JPK and SaWyciagi stay).
void UsunZakresy(db::Polaczenie& p);

// The end of a JPK statement: moved back a day at a time until it is a working day
// (Monday to Friday) earlier than `dzis`.
QDate KoniecWyciaguJPK(const QDate& koniec, const QDate& dzis);

} // namespace klient::transmisja
