#pragma once
// Deleting unsent transfers from the queue view of the transfer list: the current one,
// the marked ones of the window, or all of the window. Right 11, and right 18 for a
// transfer another operator entered; a transfer in the package being sent is kept while
// a transmission runs.
//
// Each transfer goes by its row key, and only while it is still unsent and unanswered
// (another terminal may have sent it meanwhile); its journal line "Usunięcie przelewu:"
// is written in the same transaction as the deletion, so a line stands exactly for each
// transfer deleted. A bulk command asks everything first and then deletes in one
// transaction. Database failures are thrown to the caller; the window refreshes in
// every case (the functions return whether it must).
namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// The journal line of one deleted transfer: "Usunięcie przelewu:" + number + " kwota:" +
// amount ("### ### ### ##0.00", trimmed) + " " + first recipient line.
QString WpisUsuniecia(const db::Recordset& rs);

// Deletes the current transfer after "Usunąć przelew numer <n>?". Returns true when the
// list is to be refreshed (after the question, whatever the answer). After a deletion
// the set stands on the next row (the last one when it was last).
bool UsunBiezacy(db::Polaczenie& p, db::Recordset& rs);

// Deletes the marked transfers (`tylkoZaznaczone`) or every transfer of the window.
// Returns true when the list is to be refreshed. `usuniete` gets the count deleted.
bool UsunPrzelewy(db::Polaczenie& p, db::Recordset& rs, bool tylkoZaznaczone, int* usuniete = nullptr);

} // namespace klient::przelewy
