#pragma once
// The choice of one of the operator's accounts (the debit-account chooser): which
// accounts are offered in each mode, which row is current when the chooser opens, the
// split-payment checks of the chosen row and the answer, handed over in the program-wide
// values WybranyRachunek, WybranyNrRach, WalutaWybranegoRachunku, PoufnyWybranyRachunek
// and NazwaNadawcy1 to 4. The last account chosen is kept in the per-user setting
// "WybranyRachunek" of section "Settings".
#include <QString>
#include <QVariantList>

#include <vector>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::rachunki {

// TrybOkna of the chooser: the receiving account of an own-account transfer (every
// account of the list offered), and the plain choice captioned "Wskaż rachunek".
inline constexpr int TrybCel = 5;
inline constexpr int TrybWskaz = 0;

// The condition on the operator's list: none in target mode; otherwise active accounts,
// and without confidential ones unless `poufneWidoczne`.
QString WarunekWyboru(int trybOkna, bool poufneWidoczne);

// The caption of the chooser in a mode.
QString TytulWyboru(int trybOkna);

// Puts the mode's condition on the list (right 13 asked without a message).
void UstawFiltrWyboru(db::Recordset& rachunki, int trybOkna);

// The remembered account ("" when none was ever chosen) and its storing.
QString ZapamietanyRachunek();
void ZapamietajRachunek(const QString& rachunek);

// Makes the remembered account current, searching from the current row on; when it is
// not among the rows, the first row. Without a remembered account nothing moves.
void PokazZapamietany(db::Recordset& rachunki);

// The refusal of the current row for a split payment, or "" when it may carry one.
QString OdmowaSplitPayment(const db::Recordset& rachunki);

// OK on the current row: false (after the refusal message) when a split payment is
// refused; otherwise the program-wide values take the row and the row is remembered.
// In target mode the currency and the confidential flag keep the debit account's values.
bool ZatwierdzWybor(db::Recordset& rachunki, int trybOkna);

// One account the operator may choose.
struct RachunekOperatora {
    QString rachunek;
    qint64 nrRach = 0;
    QString waluta;
    QString identyfikator;
    bool poufne = false;
    bool aktywne = false;
};

// The accounts offered to an operator in a mode, in identifier order, read with bound
// values: those his access rows grant, active ones only unless in target mode,
// confidential ones only with `poufneWidoczne`.
std::vector<RachunekOperatora> RachunkiOperatora(db::Polaczenie& p, qint64 numerOperatora, int trybOkna,
                                                 bool poufneWidoczne);

} // namespace klient::rachunki
