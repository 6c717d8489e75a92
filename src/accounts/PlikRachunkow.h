#pragma once
// The account list file `rachunki.txt`: one comma-separated line per listed account,
// in the list's order and narrowing, in Windows-1250, each line ended by CR LF.
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

// The line of the current account, numbered `lp`.
QString LiniaRachunku(const db::Recordset& rachunki, int lp, const QString& nazwaBanku);

// Writes every row of the list from the first, replacing the file; the list is left on
// its last row. Throws BladPliku when the file cannot be written.
void ZapiszListeRachunkow(db::Recordset& rachunki, const QString& plik, const QString& nazwaBanku);

} // namespace klient::rachunki
