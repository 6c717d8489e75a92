#pragma once
// The order to open a term deposit: a row of `Przelewy` of kind "L" completed from the
// bank's offer (`Typy_lokat`), the amount and the client number under which the bank
// books the deposit (the numbers of `Alias`).
#include "common/base/Kwota.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace klient::db {
class Polaczenie;
class Recordset;
} // namespace klient::db

namespace klient::zlecenia {

struct OfertaLokaty {
    qint64 numer = 0;
    QString opis;
};

// The client numbers of `Alias`, in their order.
QStringList NumeryKlienta(db::Polaczenie& p);
// The client's own number (NumerKlienta) as a plain whole number.
QString WlasnyNumerKlienta();

// The amount typed for the deposit; nullopt when it is no number or not above 0.
std::optional<Kwota> KwotaLokaty(const QString& tekst);

// The confirmation asked before the order is written, the amount as a message box states one
// (to the part of a grosz it was typed with).
QString PytanieOLokate(const QString& opis, Kwota kwota, const QString& klient);

// Writes the order into the current row of `przelewy` (the new row of kind "L", opened on
// `p`) and saves that row: amount, the title ("Założenie lokaty", the description in two
// lines of 35, the offer's number), the client number as the receiving account, the chosen
// account (WybranyRachunek) and its name lines, which also become the recipient's. The row
// of the list's package is saved only while the package is open (ZapiszWPaczce); false,
// with the row still pending, when it was closed meanwhile.
bool ZapiszLokate(db::Polaczenie& p, db::Recordset& przelewy, const OfertaLokaty& oferta, Kwota kwota,
                  const QString& klient);

// The address of an offer's rules, when it is a web address (http or https).
std::optional<QUrl> LinkRegulaminu(const QString& link);

} // namespace klient::zlecenia
