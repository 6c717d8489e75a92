#pragma once
// PIN checks of the authorizing persons and the writing of their PIN records.
#include <QString>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

// What the PIN check needs of a person's row.
struct OsobaPinu {
    int Numer = 0;
    QString Nazwa;
    QString Typx;
    int Dlugosc_pinu = 0;
    QString Plik;
    bool znaleziona = false;
};

// The person's row: that of the general set, else the first with the number.
OsobaPinu CzytajOsobePinu(db::Polaczenie& p, int numer);

// What a PIN check comes to.
enum class WynikPinu {
    Zgodny,       // the PIN is the person's and, in mode 2, the file check passed
    Zly,          // a wrong PIN (counted against the file in mode 2)
    Niemozliwy,   // the check could not be made (no usable record, no readable file, the
                  // file not rewritten): a box has said why, and it is no wrong PIN
};

// The PIN check. In mode 2 ("Typ Autoryzacji" 2) a file that is not found, or not
// chosen in the file dialog, gives Niemozliwy for a right and a wrong PIN alike, with the
// box naming where it was looked for; a wrong PIN then counts against nothing.
WynikPinu SprawdzPin(db::Polaczenie& p, const OsobaPinu& o, const QString& pin, bool pomijajPlik);

// True when SprawdzPin gives Zgodny: `pin` is the person's PIN and, in mode 2, the file check
// passed. `pomijajPlik` skips the file check on the day file authorization was switched on
// (G().DataAutoryzacjiZPlikiem). A row without a usable record: "Musisz usunąć tą osobę.",
// false. A wrong PIN counts against the file in mode 2. A record of the older reversible
// form is replaced by the one-way form in every row of the person once the PIN was right.
bool SprawdzPinAutoryzacji(db::Polaczenie& p, const OsobaPinu& o, const QString& pin, bool pomijajPlik);

// Stores a new PIN of person `numer` in every row of the person, in all sets, in one
// transaction: `Typx` the salt (kept on a change when the row has a full record, fresh for
// a new person) and the one-way check; `Dlugosc_pinu` the PIN's length. Throws BladFormatu
// for a PIN that is not 4 to 7 printable ASCII characters, and when the person has no row.
void UstawPinOsoby(db::Polaczenie& p, int numer, const QString& pin, bool nowaOsoba);

} // namespace klient::autoryzacja
