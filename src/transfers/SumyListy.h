#pragma once
// Sums of the transfer list: the window's transfers (marked and unmarked in the queue
// view) and the transfers in realization at the bank. Amounts are added per currency,
// never across currencies; a window of one currency reads as it always did.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

struct SumaWaluty {
    int zaznaczone = 0;
    Kwota sumaZaznaczonych;
    int niezaznaczone = 0;
    Kwota sumaNiezaznaczonych;
    int ile() const { return zaznaczone + niezaznaczone; }
    Kwota suma() const { return sumaZaznaczonych + sumaNiezaznaczonych; }
};
using SumyWalut = std::map<QString, SumaWaluty>;   // by the currency code (`Waluta`)

// One amount per currency: as the pattern gives it when the sums hold one currency, else
// each trimmed and followed by its code, joined by "; ".
QString TekstKwoty(const SumyWalut& sumy, const QString& wzorzec, const std::function<Kwota(const SumaWaluty&)>& kwota);
// A count over every currency.
int Ile(const SumyWalut& sumy, const std::function<int(const SumaWaluty&)>& ile);

// Adds up the window's rows; the current row stays current.
SumyWalut SumujPrzelewy(db::Recordset& rs);

// The text of "Podsumowanie przelewów" for the window's caption, in the queue view
// (`kolejka`: marked, unmarked, all) or an archive view (count and total).
QString TekstPodsumowania(const SumyWalut& sumy, bool kolejka, const QString& tytul);

// "Przelewy w oknie": shows the summary (nothing for an empty window).
void PokazSumePrzelewow(db::Recordset& rs, bool kolejka, const QString& tytul);

// The transfers sent from `od` on and not answered yet, of every account.
SumyWalut SumujWRealizacji(db::Polaczenie& p, const QDate& od);
// "Przelewy w realizacji": those of the last 14 days.
void PokazPrzelewyWRealizacji(db::Polaczenie& p);

// "Stan rachunku obciążanego": the balance summary of the current transfer's debit
// account (right 5).
void PokazStanRachunku(const db::Recordset& rs);

// The status line of the list: sent in the last 30 days, unanswered, planned for today
// or earlier: "Ilość przelewów w realizacji z datą do dziś <n> na kwotę: <sum>".
QString LiniaWRealizacji(db::Polaczenie& p);

} // namespace klient::przelewy
