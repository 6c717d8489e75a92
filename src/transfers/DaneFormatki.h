#pragma once
// The nine values of one bank transfer form, as the list gathers them from a transfer for
// the form printouts: recipient, its account, the currency, the amount, sender, its
// account, title, whether the transfer is not realized, and the booking note.
#include "common/base/Kwota.h"

#include <QString>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

struct DaneFormatki {
    QString odbiorca;
    QString rachunekOdbiorcy;
    QString waluta;            // the transfer's own currency
    Kwota kwota;
    QString nadawca;
    QString rachunekNadawcy;
    QString tytul;
    bool bezNoty = true;       // not realized (Statut other than 0)
    QString podpis;            // " (księg. yyyy-MM-dd)" for a realized transfer sent and answered
};

// The values of the current transfer of `rs`.
DaneFormatki WartosciFormatki(const db::Recordset& rs);

} // namespace klient::przelewy
