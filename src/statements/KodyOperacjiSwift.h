#pragma once
// The kind of a booked operation as the statement files for accounting programs name
// it: a SWIFT transaction type, a three-digit operation code and a Polish description,
// from the bank's operation type, the collective-order number (cash) and the virtual
// account of a mass payment.
#include "common/base/Kwota.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace klient::db { class Recordset; }

namespace klient::wyciagi {

class PolaWyciagu;

struct KodOperacji {
    QString typSwift;
    QString kod;
    QString opis;
    friend bool operator==(const KodOperacji&, const KodOperacji&) = default;
};

// `typ`, `numerZbiorowki` and `mps` may be Null. A Null collective-order number is a
// failure (Blad) only where the cash rule has to read it.
KodOperacji KodyOperacjiSwift(const QVariant& typ, Kwota kwota, const QVariant& numerZbiorowki, const QVariant& mps);
// The same for the current row of a set over Wyciagi; there a Null collective-order
// number counts as empty (no cash operation).
KodOperacji KodyOperacjiSwift(db::Recordset& rs);
KodOperacji KodyOperacjiSwift(const PolaWyciagu& w);
// The same where the row's amount and MPS were read: `wirtualny` when it is a virtual account.
KodOperacji KodyOperacjiSwift(const PolaWyciagu& w, Kwota kwota, bool wirtualny);

// The code of a type that the table holds (a currency exchange's by the sign of `kwota`);
// none for another type, whose code the collective-order number decides.
std::optional<KodOperacji> KodTypuOperacji(qint64 typ, Kwota kwota);

// A mass payment's virtual account: MPS trimmed, when longer than 25 characters; else "".
QString RachunekWirtualny(const QVariant& mps);
class TekstKolumny;
// The same of the current row: its MPS read and trimmed into `mps`, and whether that is a
// virtual account.
bool RachunekWirtualny(const PolaWyciagu& w, TekstKolumny& mps);

} // namespace klient::wyciagi
