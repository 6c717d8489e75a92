#pragma once
// The windows of standing orders, payouts, deposits and commissions that other folders
// open through their seams: the editors of the dispositions and the commission dialog
// (the transfer editors' choices), and the standing-order list (the account card).
#include "transfers/WyboryEdytora.h"

class QWidget;

namespace klient::zlecenia {

// Sets the disposition editors and the commission dialog among the choices of a transfer
// editor opened from `rodzic`; the editors work on the shared transfer result set.
void UzupelnijWyboryEdytora(przelewy::WyboryEdytora& w, QWidget* rodzic);

// Installs the standing-order list as the account card's command.
void UstawOknaZlecenStalych();

} // namespace klient::zlecenia
