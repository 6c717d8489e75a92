#pragma once
// The layouts of the banded statement reports that read the statement work tables:
// the statement by number (booking order with the balance after each operation, or
// by amount without it), the statement for a period, and the operations the history
// window shows. Each prints the header row of NaglowekWyciagu above framed entries of
// the WydrukWyciagu lines and closes with the count and the sums of the lines.
#include "printing/Raport.h"

namespace klient::wyciagi {

enum class RaportWyciagu {
    Numer2,            // by number, lines by amount
    Numer2PlusSaldo,   // by number, booking order, with the balance column
    Okres,             // a range of booking dates
    Okno,              // the window's operations: no header row, no balances
};

// The report with its title and the header row's values laid into it (the header prints
// once, above the first entry, also when there is no line).
wydruki::DefinicjaRaportu DefinicjaRaportuWyciagu(RaportWyciagu r, const QString& tytul,
                                                   const wydruki::Wiersz& naglowek);

} // namespace klient::wyciagi
