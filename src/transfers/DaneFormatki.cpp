/*
 * Gathers what a printed transfer form shows from the row the set stands on, which is only read.
 * Names and title are joined from four numbered columns each, while the currency and the booking
 * note depend on what the row holds.
 */
#include "transfers/DaneFormatki.h"

#include "common/base/Funkcje.h"
#include "db/Recordset.h"

namespace klient::przelewy {

namespace {

// `prefiks` is the column name without its final digit: "Tytul_" reads Tytul_1 to Tytul_4, in that
// order.
QString polacz(const db::Recordset& rs, const QString& prefiks) {
    return Polacz4(rs.value(prefiks + QLatin1Char('1')), rs.value(prefiks + QLatin1Char('2')),
                   rs.value(prefiks + QLatin1Char('3')), rs.value(prefiks + QLatin1Char('4')));
}

} // namespace

DaneFormatki WartosciFormatki(const db::Recordset& rs) {
    DaneFormatki d;
    d.odbiorca = polacz(rs, QStringLiteral("Nazwa_odbiorcy_"));
    d.rachunekOdbiorcy = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    // A transfer in another currency is printed in its own currency, never as złoty.
    d.waluta = rs.tekst(QStringLiteral("Waluta")).trimmed();
    // The trim above makes a currency of spaces only count as empty too.
    if (d.waluta.isEmpty()) d.waluta = QStringLiteral("PLN");
    d.kwota = rs.kwota(QStringLiteral("Kwota"));
    d.nadawca = polacz(rs, QStringLiteral("Nazwa_nadawcy_"));
    d.rachunekNadawcy = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
    d.tytul = polacz(rs, QStringLiteral("Tytul_"));
    const qint64 statut = rs.liczba(QStringLiteral("Statut"));
    d.bezNoty = statut != 0;
    // Both transmission numbers must be above 0: with 5 and 0 the note stays empty and
    // Data_dotarcia is not read.
    if (statut == 0 && rs.liczba(QStringLiteral("Numer_transmisji")) > 0 && rs.liczba(QStringLiteral("Numer_transmisji_2")) > 0)
        d.podpis = QStringLiteral(" (księg. ") + rs.data(QStringLiteral("Data_dotarcia")).toString(QStringLiteral("yyyy-MM-dd")) +
                   QLatin1Char(')');
    return d;
}

} // namespace klient::przelewy
