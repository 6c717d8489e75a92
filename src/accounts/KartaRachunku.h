#pragma once
// The account card's save: the identifier must not be another listed account's, and the
// changed row is written together with its journal line in one transaction.
#include <QString>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::rachunki {

// The account of the operator's list, other than `wlasny`, whose identifier equals
// `identyfikator`; "" when none (or when the identifier is blank).
QString InnyRachunekZIdentyfikatorem(const db::Recordset& rachunki, const QString& identyfikator,
                                     const QString& wlasny);

// The refusal message naming that account.
QString KomunikatIdentyfikatora(const QString& identyfikator, const QString& rachunek);

// "Zmiana opisu rachunku:" with the account, its sender-name lines, flag and identifier,
// as the current row holds them (pending changes included).
QString TekstZmianyKarty(const db::Recordset& rachunki);

// Writes the pending changes of the current row and then its journal line, in one
// transaction of `p` (the connection the set was opened on).
void ZapiszKarte(db::Polaczenie& p, db::Recordset& rachunki);

} // namespace klient::rachunki
