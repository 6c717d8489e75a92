#pragma once
// Opening the transfer editors by their form names: the transfer list opens the
// domestic editor on its current row, DodajPrzelew opens the editor of a new row's kind.
// Editors of other subsystems (deposits, standing orders, payouts) are reached through
// WyboryEdytora::edytorDyspozycji.
#include "transfers/DodajPrzelew.h"
#include "transfers/WyboryEdytora.h"

#include <QString>

class QWidget;

namespace klient {
namespace db { class Recordset; }

namespace przelewy {

// Shows the editor `formularz` (frmPrzelew, frmPrzelewUS, frmPrzelewSplitPayment, or
// another subsystem's) modally on the current row of `przelewy`, owned by `rodzic`.
void OtworzEdytorPrzelewu(const QString& formularz, db::Recordset& przelewy, const WyboryEdytora& wybory,
                          QWidget* rodzic);

// The windows DodajPrzelew hands over to: the editors of this folder on `przelewy`, and
// the account chooser of `wybory` when it has one.
OknaNowegoPrzelewu OknaEdytorow(db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic);

} // namespace przelewy
} // namespace klient
