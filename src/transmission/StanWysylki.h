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

// The transmission whose package went out whole and whose answer is not applied yet,
// kept in the database (setting "Transmisja w toku") so that it outlives a killed
// program: 0 when none. Set when the last block or chunk of the package went out;
// cleared when the answer is applied, or when the launch ends without an answer.
// While it names a transmission, the rows still marked -1 belong to its package.
qint64 TransmisjaWToku(db::Polaczenie& p);
void UstawTransmisjeWToku(db::Polaczenie& p, qint64 numer);   // 0 clears

// What the rows marked -1 of a package that may have reached the bank become when its
// answer is not applied: its number and realization (Statut 1), so that no later
// package carries them again. The number of rows settled.
int RozliczWyslane(db::Polaczenie& p, qint64 numer);

// Tells the operator that `ile` transfers and orders of package `numer`, which may have
// reached the bank without its answer, stay in realization.
void PaczkaBezOdpowiedzi(qint64 numer, int ile);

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
