#pragma once
// Archive operations of the transfer list on the current transfer (copy back to the
// queue, the request to withdraw it at the bank, rejection by hand) and the two bulk
// changes of the queue view (planned date, debit account).
//
// The bulk changes need right 6, run under the transmission lock (so that no
// transmission of any terminal takes the transfers while they change) and write the
// window's rows and their journal line in one transaction. Database failures are thrown
// to the caller.
#include "transfers/OknaListy.h"

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// "Przenieś do kolejki przelewów": a copy of the current transfer under a new number,
// waiting, unsigned, unmarked, in no package and no tranche, dated today. Returns the
// new number (0 when nothing was copied). The archived transfer stays as it is.
qint64 PrzeniesDoKolejki(db::Polaczenie& p, const db::Recordset& rs);

// "Wycofaj przelew z banku": records or takes back the withdrawal request (right 6).
void ProsbaOWycofanie(db::Polaczenie& p, db::Recordset& rs);

// "Zmień status przelewu": a sent, unanswered transfer becomes rejected by hand (right 1).
void OdrzucRecznie(db::Polaczenie& p, db::Recordset& rs);

// "Zmień datę przelewów": the planned date of every transfer of the window. Returns the
// number of transfers changed.
int ZmienDate(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna);

// "Zmień rachunek, z którego są przelewy": the window's transfers debited from the
// current transfer's account are debited from the account chosen instead. Returns the
// number of transfers changed.
int ZmienRachunek(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna);

} // namespace klient::przelewy
