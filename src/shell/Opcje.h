#pragma once
// The logic of the settings dialog frmOptions: which control stands for which setting,
// how a stored value is shown in its control, and saving: the comparison of every
// control with its stored row, the journal lines of the changes, and the checks that
// must pass before anything is written. The form only moves texts between its
// controls and these functions.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace klient::shell {

// How a key is shown, compared and stored.
enum class KlasaKlucza {
    Znacznik,         // check box: stored "0"/"1", read as a number
    Tekst,            // text box or combo box; some are trimmed before the comparison
    Bank,             // stored from the program-wide bank values
    NumerKlienta,     // "Nrkli": written on every save, never journalled
    TypAutoryzacji,   // "Typ Autoryzacji": "0", "1", "2" shown as text
    StronaKodowa,     // "Znaki Import", "Znaki Export": option 0, 1 or 2
    NumerKopii,       // "Numer kopii": chkBackup, slot of the next daily copy
};

struct KluczOpcji {
    const char* klucz;        // key of the row in Parametry
    const char* kontrolka;    // the control that stands for it
    KlasaKlucza klasa;
    bool przycinany;          // Tekst: the control's text is trimmed before the comparison
    const char* opis;         // journal description, followed directly by the new value
};

// Every key the dialog knows.
const std::vector<KluczOpcji>& KluczeOpcji();
const KluczOpcji* kluczOpcji(const QString& klucz);

// The state of the dialog's controls by control name: check boxes and chkBackup "0"/"1",
// option groups (optImport, optExport) "0"/"1"/"2", Dir1 its folder, others their text.
using StanKontrolek = QHash<QString, QString>;

// How a stored value (already trimmed) is shown in the key's control (a default place
// as this terminal's own, MiejsceTerminala); nullopt leaves
// the control as it is (a bank key, or a "Typ Autoryzacji" other than 0, 1 or 2).
// Throws BladFormatu when a check box's value is not a number.
std::optional<QString> WartoscKontrolki(const KluczOpcji& k, const QString& zapisana);

// One row of Parametry as read.
struct WierszParametru {
    qint64 rowid = 0;
    QString klucz;
    QString wartosc;          // as stored, blanks included
};
// Every row, in the table's order.
std::vector<WierszParametru> CzytajWierszeParametrow();

// The row of the last transfer and order numbers.
struct OstatnieNumery {
    qint64 rowid = 0;
    qint64 przelew = 0;
    qint64 zlecenie = 0;
};
OstatnieNumery CzytajOstatnieNumery();   // BladBazy when the table has no row

// Everything a save compares.
struct StanOpcji {
    StanKontrolek kontrolki;
    QString nazwaBanku1, nazwaBanku2, nazwaBanku3, numerBanku;   // the program-wide values
    bool naglowekWczytany = false;
    OstatnieNumery numery;              // as read when the dialog was filled
    QString numerPrzelewu;              // texts of txtNumerPrzelewu and txtNumerZlecenia
    QString numerZlecenia;
};

struct ZmianaParametru {
    qint64 rowid = 0;
    QString klucz;
    QString stara;            // as stored, for the check that nobody changed it meanwhile
    QString nowa;
};

// What a save is to write, or why it may not.
// The longest key-file path and authorization folder the dialog stores.
inline constexpr int NajdluzszaSciezkaOpcji = 50;

struct PlanZapisu {
    QStringList dziennik;                       // journal lines, in order
    std::vector<ZmianaParametru> zmiany;
    OstatnieNumery numery;                      // the last numbers as read
    std::optional<qint64> przelew, zlecenie;    // new last numbers, when changed

    // A refused field: the message (empty: none), the control that keeps the focus and
    // the text it gets back.
    bool odmowa = false;
    QString komunikat;
    QString kontrolka;
    QString przywroc;
};

// Compares the state with the stored rows. A refusal ("Z ilu transmisji" below 50, a
// changed key-file path or authorization folder longer than NajdluzszaSciezkaOpcji)
// comes back in the plan; a value that cannot be read (a check box's stored value, a
// number field's text) throws BladFormatu.
PlanZapisu ZaplanujZapis(const std::vector<WierszParametru>& wiersze, const StanOpcji& stan);

// Writes a plan that was not refused: every row, the journal lines and the last numbers
// in one transaction. A row changed by another terminal since it was read throws
// BladBazy (ZmienionyPrzezInnego) and nothing is written.
void WykonajZapis(const PlanZapisu& plan);

// "&Domyślne" answered Yes: the defaults of the keys that are reset, the journal line
// "Przywrócenie parametrów domyślnych", every program-wide value loaded again.
void PrzywrocDomyslne();

// Numbers as the months and time-out fields take them: an optional sign, digits and at
// most one decimal separator ("," or "."), blanks around allowed; "" is no number.
bool JestLiczba(const QString& tekst);

// The entries of the combo boxes.
QStringList WpisyUsuwaniaRachunkow();     // cbUsunRachunki
QStringList WpisyWielkosciFontu();        // cboFontSize: "6" to "14"
QStringList WpisyIndeksuPrzelewow();      // cboIndeksPrzelewow

} // namespace klient::shell
