#pragma once
// The bank directory (table Banki) and the checks of account numbers and sort codes.
//
// A lookup uses the shared result set rsdatBanki when a caller holds it open: it is
// used as it stands and left on the found row (or past its end). Otherwise the lookup
// is one query by the table's index on `Numer`, its cost independent of the directory's size. The account checks change
// the caller's account text in place: upper case, blanks trimmed, the "PL" prefix
// removed, the old form completed with the sort code.
#include <QString>

namespace klient {

// Results of SprawdzNRB.
enum WynikNRB { NRBBledny = 0, NRBPoprawny = 1, NRBStaraPostac = 2 };

// The bank's name for a sort code, or "" (an empty code gives "" without a lookup).
QString NazwaBanku(const QString& numerBanku);

// True when the code is 8 digits and names a bank of the directory; the name is then
// put into `nazwa` (left as it was otherwise).
bool JestBank(const QString& numerBanku, QString& nazwa);

// Checks the account against the sort code: 1 a correct NRB (IBAN check digits over
// "PL" and the 26 digits), 0 invalid (messages when asked: "Zła długość rachunku IBAN",
// "Zły numer rachunku, suma kontrolna w rachunku IBAN"), 2 the old form (not tested
// further). A bank whose Akt_Iban is 2 takes only a 26-character NRB. `prefiks` is set
// when a leading "PL" was removed, otherwise left as the caller set it.
int SprawdzNRB(QString& rachunek, const QString& numerBanku, bool& prefiks, bool pokazKomunikaty);

// True when the account may be used with this sort code. The code must name a known
// bank (refused silently otherwise). An old-form account gets the sort code and "-"
// in front; an empty account, or one longer than 34 characters after that, is refused
// (with "Brak numeru rachunku" or "Uwaga za długi numer rachunku" when asked) and is
// never cut short.
bool SprawdzRachunek(QString& rachunek, const QString& numerBanku, bool pokazKomunikaty);

} // namespace klient
