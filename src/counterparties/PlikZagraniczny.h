#pragma once
// The foreign counterparty files: `kontrahDew.txt` (semicolon-separated, for other
// programs, written only) and the foreign counterparty text file (comma form written,
// comma and fixed-column forms read).
#include "counterparties/BazaImportu.h"

#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::kontrahenci {

int EksportujDew(db::Polaczenie& p, const QString& sciezka);
// Commas, double quotes and line breaks inside a value are written as blanks, so the
// file reads back as written.
int EksportujZagranicznych(db::Polaczenie& p, const QString& sciezka);

struct LiniaZagranicznego {
    QString nazwa[4];
    QString kraj;
    QString rachunek;
    QString swift;
    QString nazwaBanku;
    QString nip;
};
LiniaZagranicznego RozbierzLinieZagranicznego(const QString& linia);

// Adds the counterparties of the file that the list does not hold, in one transaction.
// Names, SWIFT codes, bank names and countries longer than their columns are cut; an
// account over 34 characters or an identification number over 11 refuses the file.
WynikImportu ImportujZagranicznych(db::Polaczenie& p, const QString& sciezka);

} // namespace klient::kontrahenci
