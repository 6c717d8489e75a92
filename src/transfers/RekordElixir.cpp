/*
 * Turns the current row of a transfer result set into one text line without moving the cursor.
 * DajRekordElixir lists the fields in their fixed order, and the helpers build the composite ones:
 * four-line names and titles, the classification code and the extra information. A field's
 * position is its only identity, so a missing value stays as an empty field and nothing may be
 * inserted or dropped.
 */
#include "transfers/RekordElixir.h"

#include "common/base/Globalne.h"
#include "transfers/Numeracja.h"
#include "transfers/PolaPrzelewu.h"
#include "transfers/Przelew.h"

#include <QStringList>

namespace klient::przelewy {

namespace {

// Empty lines keep their separators, so a name with only its first line "A" becomes "A|||" and
// each part can be told by position.
QString cztery(const db::Recordset& rs, const char* a, const char* b, const char* c, const char* d) {
    return QStringList{przelew::tekst(rs, a), przelew::tekst(rs, b), przelew::tekst(rs, c), przelew::tekst(rs, d)}
        .join(QLatin1Char('|'));
}

QString wCudzyslowie(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// Field 15: tax office first, then the three split-payment tags anywhere in the titles.
QString klasyfikacja(const db::Recordset& rs) {
    if (przelew::zus(rs) == QLatin1Char(przelew::rodzaj::UrzadSkarbowy)) return QStringLiteral("71");
    // The lines are joined without a separator so that a tag broken between two of them is still
    // found: "/V" ending one line and "AT/" starting the next give "/VAT/". All three tags are
    // required for "53".
    const QString tytul = przelew::tekst(rs, "Tytul_1") + przelew::tekst(rs, "Tytul_2") +
                          przelew::tekst(rs, "Tytul_3") + przelew::tekst(rs, "Tytul_4");
    if (tytul.contains(QLatin1String("/IDC/")) && tytul.contains(QLatin1String("/VAT/")) &&
        tytul.contains(QLatin1String("/INV/")))
        return QStringLiteral("53");
    return QStringLiteral("51");
}

// Field 16: who entered the transfer and its commission, when working in a structure.
QString informacjaDodatkowa(const db::Recordset& rs) {
    if (!G().TrybPrzelewow || !G().PracaWStrukturze) return QString();
    QString wprowadzil = przelew::tekst(rs, "Wprowadzil");
    // Commas and quotes are the line's own delimiters, so they are taken out of this text: "A,B"
    // becomes "A.B". Without a commission the field ends right after the second "-TQ-".
    wprowadzil.replace(QLatin1Char(','), QLatin1Char('.'));
    wprowadzil.remove(QLatin1Char('"'));
    const auto prowizja = przelew::kwota(rs, "Prowizja");
    return QStringLiteral("-TQ-") + wprowadzil + QStringLiteral("-TQ-") +
           (prowizja ? KwotaNaTekst(*prowizja) : QString());
}

} // namespace

QString DajRekordElixir(const db::Recordset& rs) {
    const QString bankNadawcy = przelew::liczba(rs, "Bank_nadawca");
    const QString bankOdbiorcy = przelew::liczba(rs, "Bank_odbiorca");
    const auto kwota = przelew::kwota(rs, "Kwota");
    // The amount goes out as a whole number of grosze, so 12,34 is written 1234. Both bank numbers
    // appear twice, as fields 4 and 5 and again as 10 and 11.
    const QStringList pola{
        przelew::zus(rs) == QLatin1Char(przelew::rodzaj::Zus) ? QStringLiteral("120") : QStringLiteral("110"),
        przelew::data(rs, "Data_wyslania", QStringLiteral("yyyyMMdd")),
        kwota ? QString::number(kwota->grosze()) : QString(),
        bankNadawcy,
        bankOdbiorcy,
        wCudzyslowie(przelew::tekst(rs, "Rachunek_nadawcy")),
        wCudzyslowie(przelew::tekst(rs, "Rachunek_odbiorcy")),
        wCudzyslowie(cztery(rs, "Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4")),
        wCudzyslowie(cztery(rs, "Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4")),
        bankNadawcy,
        bankOdbiorcy,
        wCudzyslowie(cztery(rs, "Tytul_1", "Tytul_2", "Tytul_3", "Tytul_4")),
        wCudzyslowie(QString()),
        wCudzyslowie(QString()),
        wCudzyslowie(klasyfikacja(rs)),
        wCudzyslowie(informacjaDodatkowa(rs)),
    };
    return pola.join(QLatin1Char(','));
}

} // namespace klient::przelewy
