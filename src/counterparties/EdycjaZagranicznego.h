#pragma once
// The foreign counterparty editor: the save and its two required fields, the warning
// about a second counterparty with the same identification number, and deleting.
#include "counterparties/EdycjaKontrahenta.h"

#include <QString>

namespace klient::db { class Recordset; }

namespace klient::kontrahenci {

struct PolaZagranicznego {
    QString nip;          // txtNIP
    QString rachunek;     // txtRachunek (kept in upper case)
    QString kraj;         // txtKraj
    QString swift;        // txtSWIFT -> Bank_1
    QString nazwaBanku;   // txtNazwaBanku -> Bank_2
    QString nazwa[4];     // txtNazwa1..4
};

// Writes the boxes into the current row, checks the first name line and the SWIFT
// code, and saves the row with the sort code "11111111".
WynikZapisu ZapiszZagranicznego(db::Recordset& rs, const PolaZagranicznego& pola);

// Leaving the identification number while adding into a list that had rows: true when
// the operator pressed Cancel on the warning (the addition is then to be cancelled).
bool OstrzezenieODuplikacieNIP(const db::Recordset& rs, const QString& nip, bool pustaPrzyDodaniu);

// Deletes the current row after the question; false when not deleted.
bool UsunZagranicznego(db::Recordset& rs);

} // namespace klient::kontrahenci
