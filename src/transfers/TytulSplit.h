#pragma once
// The title of a split payment: "/VAT/" the VAT amount with two decimals and the
// decimal comma, "/IDC/" the recipient's tax identifier, "/INV/" the invoice number and,
// when there is one, "/TXT/" a free text; line breaks removed; kept in the four title
// lines (LinieTytulu).
#include "common/base/Kwota.h"

#include <QString>
#include <optional>

namespace klient::przelewy {

struct DaneTytuluSplit {
    QString vat;          // the VAT amount as typed ("230", "12,5")
    QString nip;          // the recipient's tax identifier as typed
    QString nrFaktury;
    QString tekst;        // free text, may be empty
};

// The VAT amount of the title ("230,00"); nullopt when the text is not an amount with
// at most two decimals.
std::optional<QString> KwotaVatTytulu(const QString& vat);

// The composed title; nullopt when the VAT amount does not read (see KwotaVatTytulu).
std::optional<QString> TytulSplit(const DaneTytuluSplit& d);

// Reads the four lines joined back: each tag is looked for after the last one found,
// its value runs to the next tag of the list or to the end; a missing tag gives "".
DaneTytuluSplit RozbierzTytulSplit(const QString& tytul);

} // namespace klient::przelewy
