#pragma once
// Two helpers over the client's accounts: the free funds of one account, and the
// rebuild of the table that says which operator may use which account.
#include "common/base/Kwota.h"

#include <QString>

namespace klient {

// The free funds of `rachunek`: the funds the bank last reported (`Srodki`) less the
// transfers sent in the last 31 days and not yet answered, less the transfers marked
// for sending. 0 when the account is not among the logged-in operator's accounts
// (rsdatRachunki, opened for NumerOperatora when it is closed and left open, its
// current row unmoved) or its `Srodki` is empty. With `pokazSaldo` a box shows the
// balance in six steps.
Kwota WolneSrodki(bool pokazSaldo, const QString& rachunek);

// Brings `RachunkiDostepne` up to date: every administrator (right 1, or operator 1)
// gets every account, and rows of operators or accounts that no longer exist, and
// doubled rows, are deleted. Accounts without an internal number are deleted from
// `Rachunki`. Failures reach the caller.
void UzupelnijRachunkiDostepne();

} // namespace klient
