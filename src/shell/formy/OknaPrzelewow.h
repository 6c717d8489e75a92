#pragma once
// The windows that the transfer list and the transfer editors open from other
// subsystems (the counterparty and payer choosers, the debit-account and operator
// choosers, the signing dialog), and the windows the account and authorization forms
// take from each other. Installed once at start.
namespace klient::shell {

void UstawOknaPrzelewow();

} // namespace klient::shell
