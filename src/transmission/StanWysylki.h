#pragma once
// What the database says about the package of one transmission launch. The launch
// numbers its transmission once, prepares the package once and keeps what it learned
// (could the package have reached the bank?) across every showing of the session
// window; at its end the transfers and orders of the package are settled from that.
#include <QtGlobal>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

struct PrzebiegTransmisji {
    qint64 numer = 0;                 // the transmission's number, never given twice
    bool danePrzygotowane = false;    // `wy` is filled
    bool pakietMogDotrzec = false;    // the whole package went out at least once
    bool odpowiedzObrobiona = false;  // the bank's answer is in the database
    int przelewow = 0;                // transfers and orders in the package (marked -1)
    int zlecen = 0;
};

// A new transmission number: one above every number the database has seen (the
// transmissions, the numbers transfers and orders carry, and the last number handed
// out, kept in the setting "Ostatni numer transmisji"), so a number given to a session
// that failed is never given again. Also put into NumerBiezacejTransmisji.
qint64 NowyNumerTransmisji(db::Polaczenie& p);

// Counts the transfers and orders marked -1 (in the package being prepared).
void PoliczWysylane(db::Polaczenie& p, PrzebiegTransmisji& przebieg);

struct WynikWysylki {
    int doKolejki = 0;      // transfers and orders put back to the queue (0)
    int wRealizacji = 0;    // transfers and orders given the transmission's number
};

// Settles the rows still marked -1 after the session window closed, in one transaction:
// when the package cannot have reached the bank they go back to the queue; when it may
// have (it went out whole and no answer was processed) they take the transmission's
// number and stay in realization, for the bank's next answer to confirm or return.
WynikWysylki ZakonczWysylke(db::Polaczenie& p, const PrzebiegTransmisji& przebieg);

} // namespace klient::transmisja
