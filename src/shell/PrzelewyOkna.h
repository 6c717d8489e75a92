#pragma once
// The windows the transfer list opens that the shell owns or knows: the small dialogs,
// the kind and default-title dialogs of new transfers. Choosers of subsystems not built
// yet (operators, accounts, counterparties), the editors and the signing dialog stay
// unset, so the list keeps their commands disabled or treats them as cancelled.
#include "transfers/OknaListy.h"

class QWidget;

namespace klient::shell {

przelewy::OknaListy OknaListyPrzelewow(QWidget* rodzic);

} // namespace klient::shell
