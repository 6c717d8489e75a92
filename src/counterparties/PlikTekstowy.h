#pragma once
// The domestic counterparty text file (proposed name "kontrah.txt"): written in a
// plain, a PESEL and an identifier line form, read in the comma forms and in the
// fixed-column form. Lines end in CR LF; the code page follows the settings.
#include "counterparties/BazaImportu.h"

#include <QString>

namespace klient::db { class Polaczenie; }

namespace klient::kontrahenci {

enum class FormaEksportu { Zwykla, ZPesel, ZIdentyfikatorem };

// Writes the domestic counterparties that have a first name line and a valid 26-digit
// account, in name order, then one empty line. Commas, double quotes and line breaks
// inside a value are written as blanks, so every line reads back as written. The file
// is replaced only when it was written whole; a failure is thrown.
int EksportujKontrahentow(db::Polaczenie& p, const QString& sciezka, FormaEksportu forma);

// One line of the file taken apart (the eight values of the comma or fixed form, and
// the identifier and PESEL of the export's own longer forms).
struct LiniaKontrahenta {
    QString nazwa[4];
    QString numerBanku;
    QString rachunek;
    QString nazwaBanku;
    QString nip;
    QString pesel;
    QString identyfikator;
};
LiniaKontrahenta RozbierzLinie(const QString& linia);

// Adds the counterparties of the file that the list does not hold, in one transaction:
// a value that does not fit its column (sort code over 8, account over 34, NIP over 11)
// refuses the whole file (BladFormatu naming the line) and nothing is stored.
WynikImportu ImportujKontrahentow(db::Polaczenie& p, const QString& sciezka);

} // namespace klient::kontrahenci
