#pragma once
// The signature code of a currency order and the check of an order's signatures.
//
// A code is 11 characters: the signer's number as two digits, then the first nine
// characters of a chain of seven KodujTekst stages. The chain starts from the
// beneficiary bank's SWIFT line (as the orders file writes it) followed by its name
// lines, and takes as keys the amount ("1234.50"), the beneficiary's account, the first
// lines of the payment details, of the sources of financing and of the remarks (as the
// orders file writes them), the signer's salt and the client number. Other columns may
// change without making a signature stale.
#include "authorization/WzorceAutoryzacji.h"

#include <QString>
#include <QStringList>

namespace klient::db { class Polaczenie; class Recordset; }
namespace klient::przelewy { class PamiecAutoryzacji; }

namespace klient::zlecenia {

// What the code is made of.
struct DaneKodu {
    QString kwota;              // "1234.50"
    QString bankSwift;          // Nazwa_bank_ot_1
    QString bankNazwa;          // Nazwa_bank_ot_2
    QString rachunekOdbiorcy;
    QString szczegoly1;
    QString zrodla1;
    QString tekst1;
};

// The columns of `Zlecenia` the code is made of: a signature is written only while they
// hold the values it was made from.
inline const QStringList KolumnyKoduZlecenia{
    QStringLiteral("Kwota"), QStringLiteral("Nazwa_bank_ot_1"), QStringLiteral("Nazwa_bank_ot_2"),
    QStringLiteral("Rachunek_odbiorcy"), QStringLiteral("Szczegoly_platnosci_1"), QStringLiteral("Zrodla_finansowania_1"),
    QStringLiteral("Tekst_1")};

// The code of person `numer` with salt `sol` and the client number `numerKlienta`.
QString KodZlecenia(int numer, const QString& sol, const DaneKodu& d, double numerKlienta);

// The data of the current row of `rs` (over `Zlecenia`); a null text column counts as "".
DaneKodu DaneKoduZlecenia(const db::Recordset& rs);

// The code that person `osoba` gives to the current order of `rs`, or "" when the person
// is not among those of `zestaw` (all persons when none is given) or has no salt.
// Nothing is written. Database failures are thrown.
QString DajAutoryzacjeZlecenia(db::Polaczenie& p, const db::Recordset& rs, int osoba,
                               const autoryzacja::ZestawWzorcow* zestaw = nullptr);

// The check before an order leaves: true when the installation signs nothing, or the
// signers make up a combination of the set of the order's debit account and their
// codes are right. Otherwise false after "Zła autoryzacja" naming the order. Failures
// are reported through the error handler ("Przelewy AutoryzacjaOK") and give false.
bool AutoryzacjaZleceniaOK(db::Polaczenie& p, const db::Recordset& rs, przelewy::PamiecAutoryzacji* pamiec = nullptr);

} // namespace klient::zlecenia
