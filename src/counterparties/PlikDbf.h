#pragma once
// The dBASE III counterparty file `kontrah.dbf`, read and written through shapelib's
// DBF API. Columns are found by name without regard to case. Text columns carry the
// Polish letters in Mazovia: they are read through the legacy letter map of the old
// program (the bytes taken as CP852, then the 18 letters repaired) and written back in
// Mazovia, so the program reads its own files letter for letter.
#include "counterparties/BazaImportu.h"

#include <QString>
#include <functional>

namespace klient::db { class Polaczenie; }

namespace klient::kontrahenci {

// Adds the records of the file that the table does not hold: domestic counterparties,
// or social-insurance payees when the record has a PESEL. In one transaction: a file
// that is no dBASE table, lacks a column that is read, or is cut short is refused
// whole (BladFormatu) and nothing is stored. A record without a first name line is
// skipped; names and bank names longer than their columns are cut.
// `postep` receives the record counter as each record is read.
WynikImportu ImportujDbf(db::Polaczenie& p, const QString& sciezka, const std::function<void(int)>& postep = {});

// Writes the domestic counterparties that have a first name line and a valid NRB as a
// dBASE III table with the columns the import reads (N1-N4, NIP, RACH_OT, BANK_OT,
// BANK_2, BANK_A2, KRAJ, PESEL). The file is replaced only when written whole.
int EksportujDbf(db::Polaczenie& p, const QString& sciezka);

} // namespace klient::kontrahenci
