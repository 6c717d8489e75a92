#pragma once
// The journal lines of the transfer editors: the line of a save, the lines of the
// columns a modification changed, and the lines of a modification that removed a
// marking or signatures.
#include <QString>
#include <QStringList>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

// "Dodanie przelewu <n> na rach. <account><suffix>" for a new transfer,
// "Modyfikacja przelewu ..." for a changed one.
QString LiniaZapisu(bool nowy, qint64 numer, const QString& rachunekOdbiorcy, const QString& sufiks);

// The lines of the changed columns of the current row (its values against those last
// read or stored): recipient name lines 1 and 2, amount, date, debit account, recipient
// account and currency, in this order. A null on either side is no change.
QStringList LinieZmian(const db::Recordset& przelewy);

// The line of a modification of a transfer marked for sending, or of a signed one.
QString LiniaZaznaczonego(qint64 numer);
QString LiniaAutoryzowanego(qint64 numer);

} // namespace klient::przelewy
