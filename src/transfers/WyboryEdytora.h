#pragma once
// The windows of other subsystems that the transfer editors open: the counterparty and
// tax-office payer choosers, the debit-account chooser, the commission, the template
// list, the printout and the editors of standing orders and payouts. The shell hands
// in the real ones; tests script them. A member left empty behaves as a chooser that
// was cancelled (or a window that does nothing).
#include "common/base/Kwota.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace klient::przelewy {

struct WyboryEdytora {
    // A domestic counterparty (kind "0"): its columns by name (Nazwa_1 to Nazwa_4,
    // Rachunek, Bank_otrzymujacy, Bank_1, Tytul_1 to Tytul_4, NIP); nullopt when cancelled.
    std::function<std::optional<QVariantMap>()> wybierzKontrahenta;
    // A tax-office payer (Nazwa_1 to Nazwa_4, Adres_US, Rachunek, Bank_otrzymujacy,
    // Bank_1, Typ_2_dokumentu, PESEL); nullopt when cancelled.
    std::function<std::optional<QVariantMap>()> wybierzPlatnika;
    // The debit-account chooser: leaves the account in WybranyRachunek with its currency
    // and sender lines (NazwaNadawcy1-4), or WybranyRachunek empty when cancelled. With
    // RodzajPrzelewu "SplitPayment" it offers only accounts that may pay a split payment.
    std::function<void()> wybierzRachunek;
    // The commission of a transfer of the given amount; 0 when the dialog was cancelled.
    std::function<Kwota(Kwota kwota)> prowizja;
    // The template list, owned by the editor.
    std::function<void()> wzorce;
    // Prints the current transfer ("POLECENIE PRZELEWU", copies A and C).
    std::function<void()> drukuj;
    // The editor of a standing-order or payout row (frmZlecenieOkresowe, frmAutowyplata)
    // on the current row, in modify mode.
    std::function<void(const QString& formularz)> edytorDyspozycji;
    // The transfer the list shows as current once the editor has closed after a save.
    std::function<void(int numerPrzelewu)> biezacyPrzelew;
};

} // namespace klient::przelewy
