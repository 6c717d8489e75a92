#pragma once
// The itemised positions of a domestic transfer (table `Pozycje`): the transfer's amount
// is their sum and its four title lines are made of their descriptions. The positions
// are edited in a result set of their own that stays pending until the transfer is
// saved (they are stored in the save's transaction) or cancelled (they are dropped).
#include "common/base/Kwota.h"

#include <QString>
#include <array>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::przelewy {

// Opens the positions of transfer `numer` into `pozycje` (closed before).
void OtworzPozycje(db::Polaczenie& p, db::Recordset& pozycje, qint64 numer);

struct Przeliczenie {
    bool zaDlugi = false;            // the descriptions need more than 140 characters
    Kwota suma;                      // of the positions that have an amount
    std::array<QString, 4> tytul;    // the first four descriptions one a line, or all joined and cut at 35
};

// The amount and title of the positions as the set holds them (pending changes count),
// walked on a second cursor so that the set's own cursor stays.
Przeliczenie PrzeliczPozycje(const db::Recordset& pozycje);

// Recomputes and writes the amount and the title lines into the current row of
// `przelewy`; "Za długi opis przelewu" and nothing written when too long. True when written.
bool PrzeliczPozycje(const db::Recordset& pozycje, db::Recordset& przelewy);

// Stores the positions of transfer `numer` as the set holds them, replacing those
// stored, inside the caller's transaction. The set keeps its pending state.
void ZapiszPozycje(db::Polaczenie& p, const db::Recordset& pozycje, qint64 numer);

} // namespace klient::przelewy
