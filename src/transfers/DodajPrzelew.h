#pragma once
// Starting a new transfer from the transfer list: the debit account among the operator's
// active accounts, the client's sort code, the new row with the defaults of its kind
// (NowyPrzelew), the target account of an own-account transfer, and the editor of the
// kind. The kind itself comes from the kind dialog (frmWyborTypuPrzelewu) or a menu.
#include <QString>
#include <functional>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

// The two windows DodajPrzelew hands over to.
struct OknaNowegoPrzelewu {
    // The debit-account chooser over the operator's accounts in `rachunki` (TrybOkna 5:
    // the target of an own-account transfer, all accounts offered; `zRachunku` is then the
    // debit account). It leaves the chosen account in WybranyRachunek and its companions, or
    // WybranyRachunek empty when cancelled. Unset: DomyslnyWyborRachunku.
    std::function<void(db::Recordset& rachunki, const QString& zRachunku)> wybierzRachunek;
    // Opens the editor of the kind (its form name: frmPrzelew, frmPrzelewUS, frmNowaLokata,
    // frmZlecenieOkresowe, frmAutowyplata, frmPrzelewSplitPayment) on the new row.
    std::function<void(const QString& formularz)> otworzEdytor;
};

// The chooser used until the account list offers its own: the account marked `Domyslny`
// among the active ones, else the last active one; for a target (TrybOkna 5) the first
// account that is not the debit account `zRachunku`.
void DomyslnyWyborRachunku(db::Recordset& rachunki, const QString& zRachunku);

// The editor form of a kind name (RodzajPrzelewu); "" for a name outside the table.
QString EdytorRodzaju(const QString& rodzajPrzelewu);

// Adds a new transfer to `przelewy` (the list's result set) for the kind in TrybOkna and
// RodzajPrzelewu, and opens its editor. Returns the number of the transfer that was
// current in the list when the new one was begun (-1 for none), which the list brings
// back into view. Failures are reported through the error handler ("Przelewy DodajPrzelew ").
int DodajPrzelew(db::Recordset& przelewy, const OknaNowegoPrzelewu& okna);

} // namespace klient::przelewy
