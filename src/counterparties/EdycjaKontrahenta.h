#pragma once
// The domestic counterparty editor: the checks of the boxes as they are left, and the
// save with its duplicate questions, the change journal and the write of the row.
//
// The row being edited is the current row of the list's result set; the texts of the
// editing boxes come in `PolaKontrahenta`. Messages and questions go through the
// Dialogs seam. A refused save names the box that takes the focus.
#include <QString>
#include <QStringList>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::kontrahenci {

struct PolaKontrahenta {
    QString identyfikator;    // txtIdentyfikator -> Bank_2
    QString lk;               // txtLk: check digits
    QString numerBanku;       // txtNumerBanku -> Bank_otrzymujacy
    QString rachunek;         // txtRachunek: the rest of the account
    QString nip;              // txtNIP
    QString pesel;            // txtPESEL
    QString nazwa[4];         // txtNazwa1..4
    QString tytul1;           // Text2 -> Tytul_1
    QString zrodlo;           // txtZrodlo
    bool sprzeciw = false;    // chkSprzeciw
    // The first title line as it stood when its split-payment check last passed; a save
    // of another "/MPS/" title runs the check itself.
    QString tytulSprawdzony;
};

struct WynikZapisu {
    bool zapisano = false;
    QString pole;             // box that takes the focus after a refusal ("" for none)
    bool zaznacz = false;     // its text is selected
};

// Saves the edited row: the checks in their order, then the row and its journal lines
// in one transaction (the lines follow the change they describe). `pola.rachunek` is
// emptied when the account is removed. A database failure is thrown; the row then
// keeps its pending change.
WynikZapisu ZapiszKrajowego(db::Recordset& rs, db::Polaczenie& p, PolaKontrahenta& pola);

// The journal lines of the pending change of the current row (only for a row read from
// the database), with `rachunek` as the new account.
QStringList LinieDziennika(const db::Recordset& rs, const QString& rachunek);

// Leaving the sort-code box: the bank's name into Bank_1 of the row, or the warning
// "Brak banku w bazie banków" (false). An empty code does nothing (true).
bool SprawdzNumerBanku(db::Recordset& rs, const QString& numerBanku);

// Leaving the rest of the account: upper case without blanks (returned); a duplicate
// account of another counterparty is shown.
QString SprawdzResztaRachunku(const db::Recordset& rs, const PolaKontrahenta& pola);

// Leaving the NIP box while adding: true when the operator answered No to adding a
// second counterparty with that NIP (the addition is then to be cancelled).
bool PytanieODuplikacieNIP(const db::Recordset& rs, const QString& nip, bool pustaPrzyDodaniu);

// Leaving the first title line: a "/MPS/" title goes through the split-payment check;
// accepted: title lines 2 to 4 of the row are emptied. False when refused.
bool SprawdzTytul(db::Recordset& rs, const QString& tytul1);

// Deletes the current row after the question, and journals it in the same transaction.
// False when the operator said no (or the list is empty).
bool UsunKrajowego(db::Recordset& rs, db::Polaczenie& p);

// Writes the four default title lines into the current row.
void ZapiszTytul(db::Recordset& rs, const QString (&linie)[4]);

} // namespace klient::kontrahenci
