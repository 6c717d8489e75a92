#pragma once
// The counterparty record: one row of `Kontrahenci`, of one of four kinds, shown by
// three list windows and copied by the order editors into the order they edit.
#include "common/base/MaskaRachunku.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::kontrahenci {

// The kinds, column `Typ`.
enum Typ : int { Krajowy = 0, PlatnikZus = 1, Zagraniczny = 2, PlatnikUS = 4 };

// Widths of the columns the counterparty code writes.
inline constexpr int DlugoscNazwy = 35;
inline constexpr int DlugoscRachunku = 34;
inline constexpr int DlugoscNumeruBanku = 8;
inline constexpr int DlugoscNIP = 11;
inline constexpr int DlugoscPESEL = 14;
inline constexpr int DlugoscNazwyBankuZagr = 105;
inline constexpr int DlugoscKraju = 23;

// Sort code written into every foreign counterparty.
inline const QString NumerBankuZagranicznego = QStringLiteral("11111111");

using klient::MaskaRachunku;

// The NIP as the windows show it: the "0" stored for a counterparty without one shows
// empty (and an empty box is stored as "0" again).
QString NipDoPokazania(const QString& nip);
// The widest NIP a grid's column is sized for before it reads the rows ("000-000-00-00").
inline const QString WzorNip = QStringLiteral("000-000-00-00");

// The stored account split for the three editing boxes: check digits and the rest
// (the sort code is the row's own `Bank_otrzymujacy`).
struct PodzialRachunku {
    QString lk;
    QString reszta;
};
PodzialRachunku PodzielRachunek(const QString& rachunek, const QString& numerBanku);

// The four name lines of the current row, each behind a line feed, as the duplicate
// questions show them.
QString NazwyZeZnakamiLinii(const db::Recordset& rs);

// Cleans one column of the current row for a chosen counterparty: double quotes (and,
// with `przecinki`, commas) become blanks, pending in the row. Returns true when the
// column changed, else `zmieniono`; false when the set stands on no row.
bool UsunCudzyslowy(db::Recordset& rs, const QString& kolumna, bool zmieniono, bool przecinki = true);

// Cleans the title and name lines of the chosen row (domestic: quotes and commas;
// foreign: quotes only) and writes the row when that changed it. True when written.
bool OczyscWybrany(db::Recordset& rs, bool przecinki);

// Fills the stamps of a domestic row just added in the window: date, next number,
// country "POLSKA", kind 0, name "?", the operator's description, source "dane z faktury".
void UstawNowyKrajowy(db::Recordset& rs, db::Polaczenie& p);
// A foreign row just added: date, next number, country "NIEMCY", kind 2.
void UstawNowyZagraniczny(db::Recordset& rs, db::Polaczenie& p);

// Sets a text field of the current row only when it holds something else, so that an
// untouched empty box leaves a null value null.
void UstawTekst(db::Recordset& rs, const QString& pole, const QString& tekst);

// The first row of the list with that NIP, when it is another counterparty than the
// current row: "Już istnieje w bazie kontrahent:", its NIP, account and names, each
// line behind CR LF. "" otherwise (also for "", "0" or an empty list).
QString IstniejacyZNIP(const db::Recordset& rs, const QString& nip);

// Deletes the current row and writes the deletion; a refused deletion is taken back.
// The next row (or the last, at the end) becomes current.
void UsunBiezacy(db::Recordset& rs);

// Text of a field for display: null as "".
QString Tekst(const QVariant& v);

} // namespace klient::kontrahenci
