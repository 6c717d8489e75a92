#pragma once
// The bank's script `we/skrypt.mem`: the client's number and the bank's stamp of the
// answer, and the row of `Transmisje` that records this transmission.
#include "answers/StanObrobki.h"

namespace klient::zwrotne {

// `Opis` of a transmission's row from its insert until its processing completes it.
inline QString OpisPrzerwanejObrobki() { return QStringLiteral("Błąd obróbki danych"); }
// The row of a transmission whose answer ran through every step but some step failed:
// its mail, counts and request row are recorded, a part of the answer is not.
inline QString OpisNiepelnejObrobki() { return QStringLiteral("Obróbka niepełna"); }

// Reads the script into stan.dataTransmisji and stan.czasTransmisji, writes the journal
// line and inserts the transmission's row (OpisPrzerwanejObrobki, zero counts) unless
// the row of this number exists already (a processing run again). True when the
// client number equals NumerKlienta, or in test mode. A malformed script is reported
// through the error handler and gives false; a file that cannot be read or a database
// that cannot be written throws.
bool CzytajSkryptWE(StanObrobki& stan, const QString& sciezka, bool trybTestowy);

} // namespace klient::zwrotne
