#pragma once
// The coded title of a cash payout order: the payee's document kind and number, PESEL,
// the validity date and a free text, each behind its tag, joined without separators and
// cut into the four 35-character title lines of the row. The payout-file import writes
// the same layout, so reading back takes both the editor's titles and the imported ones.
#include <QDate>
#include <QString>

#include <array>

namespace klient::zlecenia {

inline const QString DowodOsobisty = QStringLiteral("Dowód osobisty");
inline const QString Paszport = QStringLiteral("Paszport");
// The receiving account of every payout order.
inline const QString RachunekAutowyplaty = QStringLiteral("AUTOWYPŁATA");

using LinieTytulu = std::array<QString, 4>;

struct TytulWyplaty {
    QString rodzaj = DowodOsobisty;   // DowodOsobisty or Paszport
    QString numer;                    // document number
    QString pesel;
    QDate waznosc;                    // invalid: the reader left the caller's default
    QString tekst1;
    QString tekst2;
};

// "/TI/" kind "/PSL/" PESEL "/DW/" yyyy-MM-dd "/TXT/" text1 " " text2, cut into lines.
// The kind code is "1" only for an identity card with a number, "2" otherwise; the number
// and the texts are trimmed, the PESEL is written as typed.
LinieTytulu ZbudujTytulWyplaty(const TytulWyplaty& t);

// Reads the four lines back (joined, in capitals). Parts the title does not hold keep
// the defaults of TytulWyplaty, the validity date stays `domyslnaWaznosc`.
TytulWyplaty CzytajTytulWyplaty(const LinieTytulu& linie, const QDate& domyslnaWaznosc);

} // namespace klient::zlecenia
