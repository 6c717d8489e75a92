#pragma once
// The framed, numbered lists of the cash deposits (credits whose collective number
// begins with "9") and of the automatic payouts (operation type 298) among the rows
// the history window shows, with their number and total.
#include <QDate>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::wyciagi {

enum class ListaKasowa { Wplaty, Autowyplaty };

// Prints the list of the rows of `wyciagi` booked from `od` to `do_` (the walk starts
// at the first row booked on `od` or later and stops at the first after `do_`) under
// the holder names of the account on which `rachunki` stands; `tytul` heads the cash
// deposits. The set is left on the first row after `do_`, or its last row. Answers the
// number of operations listed. A failure discards the printer's document and is thrown on.
int DrukujListeKasowa(db::Recordset& wyciagi, const db::Recordset& rachunki, ListaKasowa rodzaj, const QDate& od,
                      const QDate& do_, const QString& tytul = QString());

// The title of the last cash-deposit list ("Wpłaty kasowe" before the first), and
// storing it for the next.
QString TytulWplatKasowych();
void ZapiszTytulWplatKasowych(const QString& tytul);

} // namespace klient::wyciagi
