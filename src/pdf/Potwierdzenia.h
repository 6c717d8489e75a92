#pragma once
// PDF confirmations of executed operations, written with clsPDFCreator into
// "Potw<operator>.pdf" in the program directory and opened with the desktop's viewer.
//
// Each entry point is the body of a menu command or button: it reads the current row
// of the recordset its window has positioned, writes the file, opens it, and reports a
// failure through the error handler. Each returns the path written, or "" when nothing
// was written (no current row, a refused transfer, no rows of the statement, a failure).
#include "common/base/MaskaRachunku.h"

#include <QString>

namespace klient::db {
class Polaczenie;
class Recordset;
} // namespace klient::db

namespace klient::pdf {

// A realised transfer (a row of the transfer list). With the setting PDFKto the
// signatories are printed, looked up in table Autoryzacje of `baza`.
QString PotwierdzeniePrzelewuPDF(db::Recordset& rsPrzelewy, db::Polaczenie& baza);

// A booked operation (a row of Wyciagi, as the account history holds it).
QString PotwierdzenieHistoriiPDF(db::Recordset& rsWyciagi);

// A current operation (a row of Biezace).
QString PotwierdzenieBiezacychPDF(db::Recordset& rsBiezace);

// One page for every booked operation of statement `numer` of year `rok` among the rows
// of `rsWyciagi`, in the recordset's order; the recordset is back on its row afterwards.
// "Brak zapisów" when the statement has no row there.
QString UtworzPotwierdzeniaPDF(db::Recordset& rsWyciagi, int numer, int rok);

// The pieces of the page that have rules of their own.
namespace potwierdzenie {
struct Tytul { QString linia1, linia2; };
// Tytul_1..Tytul_4 trimmed and joined (a field of a full 35 characters runs straight on),
// runs of blanks collapsed.
QString ZlaczTytul(const QString& t1, const QString& t2, const QString& t3, const QString& t4);
// A joined title split into at most two lines near its middle, at a blank where one is near.
Tytul PodzielTytul(const QString& tytul);
// An account in groups "@@ @@@@ @@@@ @@@@ @@@@ @@@@ @@@@", filled from the right.
inline QString WzorzecRachunku(const QString& rachunek) { return MaskaRachunku(rachunek); }
} // namespace potwierdzenie

} // namespace klient::pdf
