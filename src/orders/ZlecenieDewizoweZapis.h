#pragma once
// The changes that the currency order editor and list make to an order: the save of the
// edited row, the sender account check, a foreign counterparty copied into the order,
// the withdrawal of signatures, and an archived order copied back into the queue.
// Each works on the current row of a result set over `Zlecenia`.
#include "orders/ZlecenieDewizowe.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::zlecenia {

// What the editor's controls hold at a save.
struct DaneZapisu {
    QVariantMap pola;              // column -> text of the boxes bound to a column
    QString rachunekNadawcy;       // text of the sender account list
    QString rachunekOdbiorcy;      // text of txtRachunek_Ma
    QString kwota;                 // text of txtKwota
    Koszty koszty = Koszty::SHA;   // the option selected (Brak: none)
    int tryb = TrybNormalny;       // 2, 4, or 0 when neither option is selected
};

enum class WynikZapisu { Zapisano, ZlaKwota };

// The amount text with its blanks removed, as the save reads it.
QString KwotaBezOdstepow(const QString& tekst);

// Writes the current row with the editor's values: the boxes' texts, the sender and
// beneficiary accounts (commas of the latter made blanks), the amount, the remembered
// title (with PamietajTytul and a first details line), the text columns without line
// breaks, the cost flags and the mode. An amount not above 0 gives ZlaKwota and writes
// nothing; an amount that is no number is refused (BladFormatu). A row changed by
// another user meanwhile, its signatures included, fails the write (BladBazy,
// ZmienionyPrzezInnego).
WynikZapisu ZapiszZlecenie(db::Recordset& rs, const DaneZapisu& d);

// The sender account typed or chosen, checked among the operator's accounts.
enum class KontrolaRachunku { Przyjety, Nieaktywny, Brak };
// Przyjety: `Rachunek_nadawcy` and the sender name lines (a blank for an empty line)
// are set in the pending row.
KontrolaRachunku SprawdzRachunekNadawcy(db::Polaczenie& p, db::Recordset& rs, const QString& rachunek, int operatorNr);

// Copies a chosen foreign counterparty (its row as column -> value) into the pending
// order: names, bank lines, title lines (a first title line empties lines 2 and 3 first)
// and the country, each only when not empty. Returns the counterparty's account when it
// has one, for the beneficiary account box.
std::optional<QString> PrzepiszKontrahenta(db::Recordset& rs, const QVariantMap& kontrahent);

// Signatures withdrawn in the pending row (Podpis_1, Podpis_2, Autoryzacje null).
void UsunPodpisyZlecenia(db::Recordset& rs);

// Copies the current (archived) order of `rs` into a new waiting order with a new number,
// today's dates, unsigned and unmarked, and writes it at once; empty columns are left to
// the table's defaults. Returns the new number. Failures are thrown.
int KopiujDoKolejki(db::Polaczenie& p, db::Recordset& rs);

} // namespace klient::zlecenia
