#pragma once
// The printing behind the transfer list's "&Drukuj" items: the printouts themselves come
// from the printing of transfers and lists, which the program installs in the list's
// windows (OknaListy::wydruki); an item whose printout is not installed stays disabled.
// The functions here choose the printout and walk the list as the items need.
#include "db/Recordset.h"
#include "transfers/DaneFormatki.h"

#include <QString>

#include <functional>

namespace klient::przelewy {

struct WydrukiListy {
    // The text order "POLECENIE PRZELEWU" of the current transfer, copies "AC" or "ACBD".
    std::function<void(db::Recordset& przelewy, const QString& kopie)> przelew;
    // One bank form on a page; two bank forms on a page (the upper one first).
    std::function<void(const DaneFormatki& f)> formatka;
    std::function<void(const DaneFormatki& gorna, const DaneFormatki& dolna)> dwieFormatki;
    // The list of the transfers shown, titled with the window's caption, with the sender lines or not.
    std::function<void(db::Recordset& przelewy, const QString& tytul, bool zNadawca)> lista;
    // The current transfer drawn as a bank form (F2).
    std::function<void(db::Recordset& przelewy)> formularz;
};

// The bank form of the current transfer; nothing without a current row.
void DrukujFormatkeBiezacego(db::Recordset& przelewy, const WydrukiListy& w);
// Two bank forms on a page: the transfer at `gorna` (read through a clone, the list does
// not move) above, the current transfer below.
void DrukujPareFormatek(db::Recordset& przelewy, const db::Zakladka& gorna, const WydrukiListy& w);

// The current transfer in `ile` copies: with the bank form (setting "Nowa formatka") 1 copy
// on a page or 2 on one page; with the text order 2 ("AC") or 4 ("ACBD").
void DrukujJedenPrzelew(db::Recordset& przelewy, const WydrukiListy& w, int ile);
// Every transfer of the list: with the bank form two to a page in the list's order, an odd
// last one alone; with the text order each with the copies of `ile`. The list ends on its
// last row.
void DrukujWszystkiePrzelewy(db::Recordset& przelewy, const WydrukiListy& w, int ile);

} // namespace klient::przelewy
