#pragma once
// The account list printouts: the accounts the account list shows, one row each, with
// balances and available funds or with the accounts' name lines.
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::wydruki {

// The account number laid into "@@ @@@@ @@@@ @@@@ @@@@ @@@@ @@@@" from the right;
// characters beyond the 26 places stand in front.
QString RachunekWzorem(const QString& rachunek);

// Prints every row of `rachunki` (plain, or with the name lines) as one document and
// leaves the set on its row; a set without rows prints nothing. Failures go to the error
// handler ("Wydruki DrukujListeRachunkow ") and discard the document.
void DrukujListeRachunkow(db::Recordset& rachunki);
void DrukujListeRachunkowZOpisem(db::Recordset& rachunki);

} // namespace klient::wydruki
