/*
 * Sums commissions per operator for a period, then lays the sums out as text and prints text.
 * ProwizjeOkresu reads the rows and adds them up in memory, TekstPodsumowania formats its result,
 * and DrukujTekst sends a finished text to the printer line by line.
 */
#include "orders/PodsumowanieProwizji.h"

#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "db/Polaczenie.h"

#include <QStringList>

#include <algorithm>

namespace klient::zlecenia {

namespace {
const QString Wzorzec = QStringLiteral("### ### ##0.00");
} // namespace

std::optional<std::vector<ProwizjaOperatora>> ProwizjeOkresu(db::Polaczenie& p, const QDate& od, const QDate& do_) {
    // Only the first ten characters of the stored date are compared, so a time part cannot push a
    // row out of the last day. ISO dates sort as text in calendar order.
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT Wprowadzil, Prowizja FROM Przelewy WHERE substr(Data_przygotowania, 1, 10) BETWEEN ? AND ? "
        "ORDER BY Wprowadzil"));
    z.bind(1, DataISO(od)).bind(2, DataISO(do_));
    bool jest = false;
    std::vector<ProwizjaOperatora> sumy;
    while (z.krok()) {
        // Set before the filters below: a period whose transfers carry no commission gives an
        // empty list, not nullopt.
        jest = true;
        if (z.wartosc(1).isNull()) continue;
        const Kwota prowizja = Kwota::zJednostek(z.liczba(1));
        if (prowizja <= Kwota()) continue;
        const QString nazwa = z.tekst(0);
        auto it = std::find_if(sumy.begin(), sumy.end(), [&](const ProwizjaOperatora& s) { return s.nazwa == nazwa; });
        if (it == sumy.end()) it = sumy.insert(sumy.end(), ProwizjaOperatora{nazwa, Kwota()});
        it->kwota += prowizja;
    }
    if (!jest) return std::nullopt;
    return sumy;
}

QString TekstPodsumowania(const std::vector<ProwizjaOperatora>& sumy) {
    QStringList linie;
    Kwota suma;
    for (const ProwizjaOperatora& s : sumy) {
        linie << s.nazwa + QStringLiteral("  ") + FormatujWzorcem(s.kwota, Wzorzec);
        suma += s.kwota;
    }
    return linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nSuma prowizji za okres: ") +
           FormatujWzorcem(suma, Wzorzec);
}

void DrukujTekst(const QString& tekst) {
    Drukarka& d = drukarka();
    // "A\r\nB" becomes "A\nB\n\n" and splits into "A", "B", "" and "", of which the first three
    // are printed.
    QString caly = tekst + QStringLiteral("\n\n");
    caly.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linie = caly.split(QLatin1Char('\n'));
    // The text ends with its line break: the last piece after it is not a line.
    for (qsizetype i = 0; i + 1 < linie.size(); ++i) d.drukuj(linie.at(i));
    d.zakonczDokument();
}

} // namespace klient::zlecenia
