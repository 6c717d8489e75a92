#pragma once
// The XML counterparty file `kontrah.xml`: elements KONTRAHENT holding NAZWA1 to
// NAZWA4 and RACHUNEK, read with a real XML parser (every entity decoded, tags may
// span lines, other elements ignored). A file that declares UTF-8 is read as UTF-8,
// any other as Windows-1250.
#include "counterparties/BazaImportu.h"

#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::kontrahenci {

// Adds the records that have a first name line and an account and that the list does
// not hold with the same account and name lines, in one transaction. A file that is
// not well-formed XML, or an account wider than 34 characters, refuses the whole file
// (BladFormatu naming the line) and nothing is stored.
WynikImportu ImportujXml(db::Polaczenie& p, const QString& sciezka);

// "Wczytano: <n> kontrahentów"
QString KomunikatImportuXml(const WynikImportu& w);

// Writes the domestic counterparties that have an account, in UTF-8.
int EksportujXml(db::Polaczenie& p, const QString& sciezka);

} // namespace klient::kontrahenci
