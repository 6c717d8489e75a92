#pragma once
// The processing of the bank's answer: `$bank.lrq` in the program directory is
// deciphered, unpacked into `we` and applied to the database in one fixed order, each
// importer in its own transaction; the transmission's row is completed, the summary
// shown and the new mail offered.
//
// The session window calls ObrobDaneZwrotne once the link has left the bank's package
// in place. The deciphered answer is kept, enciphered, as `archiwum/b<n>.zip` before
// anything of it is applied, and what `we` held is removed once it is applied; the archive of transmissions calls ObrobPonownie to apply a stored answer
// (`archiwum/b<n>.zip`) whose processing stopped part-way. Neither shows a window of
// its own: the progress goes to a Postep, the mail viewer is a hook, message boxes go
// through the Dialogs seam.
#include "answers/StanObrobki.h"

#include <functional>
#include <optional>
#include <map>

namespace klient::zwrotne {

// What one importer of the bank's tables gets: the connection (the driver has a
// transaction open), its file's full path in `we`, and the bar to move from `start`
// towards `cel`. It reports its own errors; what it throws is reported by the driver
// with the step's name and its writes are rolled back.
struct WywolanieImportera {
    db::Polaczenie& baza;
    QString sciezka;
    Postep& postep;
    int start;
    int cel;
};
using ImporterTabeli = std::function<void(const WywolanieImportera&)>;

// The importers of the bank's tables, by the name of their file in `we`:
//   "zlcokres.txt" standing orders, "parametry.dbf" and "tqwla.dbf" the bank's
//   settings, "listawyc.dbf" statement list, "banki.txt" bank directory, "alias.txt"
//   client numbers, "lokaty.txt" deposit types, "rachkont.txt" controlled accounts,
//   "form_us.txt" tax forms, "kontrah.txt" the bank's counterparty renumbering.
// A file that came without an importer for it is left as it is and said so in the
// notices of the processing.
using ImporteryTabel = std::map<QString, ImporterTabeli>;

struct ParametryObrobki {
    QString katalogProgramu;             // holds `we`, `wy`, `archiwum`, `jpk`, `aktual`
    qint64 numerTransmisji = 0;          // NumerBiezacejTransmisji
    QString pinKlucza;                   // PIN of the client's key file
    // The key file that enciphered the transmission's package: the answer opens with it
    // alone (PlikKluczaTransmisji). Empty: PlikRSA.
    QString plikKlucza;
    bool trybTestowy = false;            // nothing deciphered or unpacked; any client number taken
    int przelewowWPaczce = 0;            // LiczbaPrzelewowDoWyslania
    int zlecenWPaczce = 0;               // LiczbaZlecenWPaczce
    std::function<int()> czasPolaczenia;                  // seconds the link was up; empty: 0
    std::function<void()> rozlacz;                        // hangs up a dial-up line that carried TCP; empty: none
    std::function<int(const QString& pin)> deszyfruj;     // the library's result; empty: DeszyfrujDaneBanku
    std::function<int(const QString& archiwum, const QString& katalog)> rozpakuj;   // empty: lorq32 ab_unzip
    std::function<void(int sekundy)> czekaj;              // waits keeping the window alive; empty: CzekajSekund
    // Clears the request row (`Skrypt`), its mail too when the flag says so; empty: nothing.
    std::function<void(bool zPoczta)> wyczyscSkrypt;
    // The request row's mail went with this transmission's package: it is recorded in the
    // transmission's row when the row is completed. Unset: when wy/do_banku.mem is there
    // at a first processing.
    std::optional<bool> pocztaWPaczce;
    // The mail that went with the package as recorded when it left ("" when none went):
    // it is what the row records, and the request row is cleared of what went only.
    // Unset: a package recorded without it, whose mail the request row still holds.
    std::optional<QString> pocztaWyslana;
    std::function<void(const QString& tytul, const QString& tekst)> pokazPoczte;   // the text viewer; empty: nothing
    ImporteryTabel importery;
    // The rows of the package carry the transmission's number from the moment it left,
    // and every processing stamps them. Rows still marked -1 are stamped too by a first
    // processing (its own package, not yet tied), and by a stored answer processed again
    // only when this is set (the caller knows them to be this transmission's package).
    bool stemplujPonownie = false;
    // Whether the rows still marked -1 are this transmission's own package (another
    // terminal's are never stamped); empty: they are.
    std::function<bool()> paczkaWlasna;
    // Called before each step with its number (1..22; 0 the transmission row): a
    // failure thrown here stops the processing as an unexpected error does.
    std::function<void(int krok)> przedKrokiem;
};

// The step that moves the history of the accounts the balances' step renumbered: it
// finishes that step's work, so the operator's stop is taken at the boundary after it,
// not before (a stop there would leave the history split between the two numbers).
inline constexpr int KrokPrzeniesieniaHistorii = 22;

enum class KoniecObrobki {
    Zakonczona,            // every step ran; the window is to be unloaded
    BrakTransmisji,        // the transmission row was missing; the window is to be unloaded
    BladDeszyfrowania,     // the window stays open; MoznaZamknac as the caller set it
    BladRozpakowania,      // the same
    NiekompletneDane,      // script, client number or accounts file missing; MoznaZamknac
    Przerwana,             // an unexpected failure stopped it; MoznaZamknac
    Nieczytelna,           // a kept answer that does not open, unpack or lacks its script or balances
    NieudaneKroki,         // every step ran but some failed: the answer is not wholly in the database
};

struct WynikObrobki {
    KoniecObrobki koniec = KoniecObrobki::Przerwana;
    bool bazaZgodna = false;     // BazaZgodna: the answer is in the database
    bool moznaZamknac = false;   // MoznaZamknac: set true by the processing
    WynikiObrobki wyniki;
    QDate dataTransmisji;
    QString czasTransmisji;
    // Nieczytelna: why the kept answer cannot be applied, in the operator's words.
    QString przyczyna;
};

WynikObrobki ObrobDaneZwrotne(db::Polaczenie& baza, const ParametryObrobki& p, Postep& postep);

// Applies the stored answer `archiwum/b<numerTransmisji>.zip` again: `we` is emptied and
// refilled from it, and the steps run as in a first processing, finishing what a
// stopped one did not: the stamping of the package's rows, and, when the transmission's
// row was not completed yet, the package's counts, its mail and the clearing of the
// request row. What the first run stored is not stored twice; the transfers and orders
// of a later package are not touched.
WynikObrobki ObrobPonownie(db::Polaczenie& baza, const ParametryObrobki& p, Postep& postep);

// Processes the received package of `numerTransmisji` kept as `archiwum/o<n>.lrq` (or, when
// that copy is missing or fails its check, as `o<n>.lrq` in the program directory) when it
// was not deciphered in its session: it is put back as `$bank.lrq`, deciphered with
// `plikKlucza` and `pinKlucza` and run as ObrobPonownie runs a stored answer. It goes only
// when the library says that the package itself is damaged (PaczkaUszkodzona:
// BladDeszyfrowania). A wrong PIN leaves it kept, the box naming the key file; a key file
// that is missing or does not open leaves it kept as one that cannot be read (Nieczytelna,
// the key file and what to do in `przyczyna`), so that it may be settled; a signature that does not match
// (another key, or a damaged answer) leaves it kept too, as one that cannot be read
// (Nieczytelna, the key file named in `przyczyna`). No intact copy: Nieczytelna.
WynikObrobki ObrobOdebrana(db::Polaczenie& baza, const ParametryObrobki& p, Postep& postep);

// The summary shown at the end.
QString PodsumowanieObrobki(const WynikiObrobki& w);

} // namespace klient::zwrotne
