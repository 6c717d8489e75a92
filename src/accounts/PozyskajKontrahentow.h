#pragma once
// Acquiring counterparties from the history: every receiver of an outgoing domestic
// payment among the rows shown whose account no domestic counterparty has yet becomes
// a domestic counterparty.
namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::rachunki {

// Walks the rows of `wyciagi` (its filter applied) and adds the new counterparties in
// one transaction; answers how many were added. The set is left on its last row.
int PozyskajKontrahentow(db::Recordset& wyciagi, db::Polaczenie& p);

} // namespace klient::rachunki
