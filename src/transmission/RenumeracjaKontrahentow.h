#pragma once
// Renumbering of domestic counterparties whose account at the client's own bank is still
// in the old dash-separated form. The client sends the list of such accounts
// (kontrah.txt, one `Rachunek` a line, Windows-1250, CR LF); the bank answers with lines
// "old,new" (double quotes ignored; the new number is everything after the first comma),
// and the old numbers are replaced in `Kontrahenci`.
#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

// Writes the accounts of the domestic counterparties (Typ 0, in name order) whose
// `Bank_otrzymujacy` equals NumerBanku and whose `Rachunek` holds a "-". The file is
// made at the first such account; with none, nothing is written and an older file stays.
// Errors are thrown.
void ZapiszKontrahentow(db::Polaczenie& p, const QString& sciezka);

// Applies the bank's pairs to the domestic counterparties in one transaction. A missing
// file does nothing; lines without a comma or with an empty old number are skipped. The
// old number is compared as a bound value. Returns the number of rows changed. Errors
// are thrown.
int AktualizujKontrahentow(db::Polaczenie& p, const QString& sciezka);

} // namespace klient::transmisja
