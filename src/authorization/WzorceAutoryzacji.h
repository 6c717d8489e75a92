#pragma once
// Authorizing persons and their pattern sets (table `Autoryzacje`).
//
// A row is one person within one pattern set: `NrRach` 0 is the general set, any other
// value the internal number of the account whose own set the row belongs to. Combination
// n of a set is the group of its persons with a name whose column `Kn` is true; a
// combination has one member or two. Orders are signed by persons with their PIN; the
// signatures are sufficient when the signers make up one combination of the set that
// applies to the order's debit account.
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace klient::db { class Polaczenie; }

namespace klient::autoryzacja {

inline constexpr int LiczbaKombinacji = 20;

// The authorization mode of the installation (setting "Typ Autoryzacji"); any value
// other than 0 and 2 counts as 1.
enum class TrybAutoryzacji { Brak = 0, Pin = 1, PinIPlik = 2 };
TrybAutoryzacji trybAutoryzacji(int typAutoryzacji);
// "Brak autoryzacji", "Autoryzacja PINem", "Autoryzacja PINem i plikiem".
QString opisTrybuAutoryzacji(TrybAutoryzacji tryb);

struct OsobaAutoryzujaca {
    int Numer = 0;
    QString Nazwa;                 // empty: a free slot, never in a combination
    std::array<bool, LiczbaKombinacji> K{};
    QString Typx;                  // salt (5 characters) followed by the PIN record
    std::optional<double> Dlugosc_pinu;
    qint64 NrRach = 0;
    QString Plik;
    bool Drugi = false;

    bool maNazwe() const { return !Nazwa.trimmed().isEmpty(); }
    // The person's salt: the first five characters of `Typx`.
    QString sol() const { return Typx.left(5); }
    bool wKombinacji(int n) const { return n >= 1 && n <= LiczbaKombinacji && K[n - 1]; }
};

// The rows of one set in ascending `Numer`.
using ZestawWzorcow = std::vector<OsobaAutoryzujaca>;

// Every row of `Autoryzacje` in ascending `Numer`.
std::vector<OsobaAutoryzujaca> CzytajOsoby(db::Polaczenie& p);
// The rows of one set.
ZestawWzorcow CzytajZestaw(db::Polaczenie& p, qint64 nrRach);
// The set that applies to an account: its own set when it has rows, else the general
// set. A null `nrRach` (the account has no internal number) gives the general set.
ZestawWzorcow ZestawDlaRachunku(db::Polaczenie& p, const QVariant& nrRach);

// The person of a set with that number, or nullptr.
const OsobaAutoryzujaca* ZnajdzOsobe(const ZestawWzorcow& zestaw, int numer);

// The first combination, in the order K1 to K20, that the signers s1 and s2 make up
// (0 for an empty slot; equal numbers count once). Only the first two members of a
// combination are looked at. `kombinacja` is 0 when none fits; `l` and `h` count how
// often s1 and s2 were met among the members of the last combination looked at.
struct DopasowanieWzorca {
    int kombinacja = 0;
    bool pojedyncza = false;       // a one-person combination of one of the signers
    int l = 0;
    int h = 0;
};
DopasowanieWzorca DopasujWzorzec(const ZestawWzorcow& zestaw, int s1, int s2);

// The rule the authorization check applies to two signature slots: the signers are the
// numbers s1 and s2 (0 for none; the caller has already made a second equal number 0).
// `kodPoprawny(slot)` tells whether the stored code of slot 1 or 2 equals the code
// computed afresh; it is asked only for a slot that the fitting combination needs.
// Two members: both codes must be right; one member: the code of either slot that the
// combination counted decides.
bool PodpisyWystarczajace(const ZestawWzorcow& zestaw, int s1, int s2,
                          const std::function<bool(int slot)>& kodPoprawny);

} // namespace klient::autoryzacja
