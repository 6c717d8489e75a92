#pragma once
// The one numbering of transmissions, for the session with the bank and for the
// transfers' file for the bank alike. A number is reserved above every number stored
// anywhere: the rows of `Transmisje`, the numbers transfers and orders carry, the
// archive copies archiwum/k<n>.zip and archiwum/b<n>.zip, and the last number reserved
// (setting "Ostatni numer transmisji", written in the same transaction). A number given
// to a session that failed is thus never given again, and never meets that session's
// archive copy or transfers.
#include <QtGlobal>

namespace klient::db { class Polaczenie; }

namespace klient {

// Reserves the next number and puts it into NumerBiezacejTransmisji. Errors are thrown.
qint64 NowyNumerTransmisji(db::Polaczenie& p);

} // namespace klient
