#pragma once
// A new transfer of any kind: a pending row appended to a result set over `Przelewy`,
// filled with the columns common to all kinds, the presets of its kind, the sender's name
// lines and, where the kind allows it, the remembered title. The row is not saved: the
// editor opened next completes it and saves it or gives it up. Its number, once taken,
// stays used either way.
#include <QDate>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

// Kind numbers of a new transfer (TrybOkna) and their names (RodzajPrzelewu).
namespace rodzajNowego {
inline constexpr int Przelew = 1;
inline constexpr int Zus = 2;
inline constexpr int Lokata = 3;
inline constexpr int Wlasny = 4;
inline constexpr int CelWlasnego = 5;   // while the target of an own-account transfer is chosen
inline constexpr int UrzadSkarbowy = 6;
inline constexpr int ZlecenieOkresowe = 7;
inline constexpr int Autowyplata = 8;
inline constexpr int SplitPayment = 9;
QString nazwa(int numer);               // "Przelew", "ZUS", ... ; "" for another number
} // namespace rodzajNowego

// Appends the new row to `rs` (open over `Przelewy`) and fills it for the kind in
// TrybOkna from the chosen account (WybranyRachunek and its companions), the client's
// bank, the operator and the package of the list. The row stays current and pending.
// Database failures are thrown to the caller.
void NowyPrzelew(db::Recordset& rs);

// Copies the sender lines of the current account row of `rachunki` into NazwaNadawcy1-4
// (an empty text for each empty line).
void DajNazweNadawcy(const db::Recordset& rachunki);

// The coded title of a tax-office transfer made on `dzien` with the form `symbol`:
// "/TI/N/OKR/" yy "M" MM "/SFP/" symbol "/TXT/" for the previous calendar month.
QString TytulUrzeduSkarbowego(const QDate& dzien, const QString& symbol);

// The tax form last used in the tax-office editor (per-user setting "Formularz US",
// section "Settings"; "VAT7" when absent).
QString OstatniFormularzUS();

} // namespace klient::przelewy
