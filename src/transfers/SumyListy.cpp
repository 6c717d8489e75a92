/*
 * Totals transfers per currency and words the totals for message boxes and for the status line of
 * the list. The figures come either from walking the rows of a recordset or from a grouped query
 * on `Przelewy`, and both routes fill the same map keyed by the trimmed currency code. The text
 * builders then draw a count or an amount from that map through the small lambdas given to `Ile`
 * and `TekstKwoty`, so one pass over the data serves the marked, unmarked and overall figures.
 * Counts are added across currencies, amounts are not.
 */
#include "transfers/SumyListy.h"

#include "common/RachunkiDostepne.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Kursor.h"
#include "db/Polaczenie.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"

#include <QStringList>

namespace klient::przelewy {

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

} // namespace

QString TekstKwoty(const SumyWalut& sumy, const QString& wzorzec, const std::function<Kwota(const SumaWaluty&)>& kwota) {
    // An empty map still gives a formatted zero amount, so the caller's label is not left without
    // a value. With one currency the pattern's result is returned untrimmed and without the code.
    if (sumy.size() <= 1) return FormatujWzorcem(sumy.empty() ? Kwota() : kwota(sumy.begin()->second), wzorzec);
    QStringList czesci;
    // With EUR and PLN in the map the result is "<amount> EUR; <amount> PLN", in the key order of
    // the map rather than the order of the rows.
    for (const auto& [waluta, s] : sumy) czesci << FormatujWzorcem(kwota(s), wzorzec).trimmed() + QLatin1Char(' ') + waluta;
    return czesci.join(QStringLiteral("; "));
}

int Ile(const SumyWalut& sumy, const std::function<int(const SumaWaluty&)>& ile) {
    int n = 0;
    for (const auto& [w, s] : sumy) n += ile(s);
    return n;
}

SumyWalut SumujPrzelewy(db::Recordset& rs) {
    SumyWalut sumy;
    if (!rs.otwarty() || rs.RecordCount() == 0) return sumy;
    // Must be created before `MoveFirst`: it notes the row the user is on, and the loop below
    // leaves the recordset at its end.
    const db::PowrotDoWiersza powrot(rs);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // `operator[]` creates a zeroed entry at the first row of a currency. Trimming keeps "PLN"
        // and "PLN " in one sum.
        SumaWaluty& s = sumy[rs.tekst(QStringLiteral("Waluta")).trimmed()];
        if (rs.flaga(QStringLiteral("Wyslij"))) {
            ++s.zaznaczone;
            s.sumaZaznaczonych += rs.kwota(QStringLiteral("Kwota"));
        } else {
            ++s.niezaznaczone;
            s.sumaNiezaznaczonych += rs.kwota(QStringLiteral("Kwota"));
        }
    }
    return sumy;
}

QString TekstPodsumowania(const SumyWalut& sumy, bool kolejka, const QString& tytul) {
    if (!kolejka) {
        // The archive view has no marked/unmarked split and does not use `tytul`; `ile()` and
        // `suma()` add both halves of the entry.
        return QStringLiteral("Przelewy: ") + QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.ile(); })) +
               QLatin1Char('\n') + QStringLiteral("Suma: ") +
               TekstKwoty(sumy, QStringLiteral("### ### ### ### ##0.00"), [](const SumaWaluty& s) { return s.suma(); }) +
               QLatin1Char('\n');
    }
    const QString wzorzec = QStringLiteral("### ### ### ##0.00");
    return tytul + CR + CR + QStringLiteral("Przelewy zaznaczone: ") +
           QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.zaznaczone; })) + CRLF +
           QStringLiteral("Suma zaznaczonych: ") +
           TekstKwoty(sumy, wzorzec, [](const SumaWaluty& s) { return s.sumaZaznaczonych; }) + CR + CR +
           QStringLiteral("Przelewy niezaznaczone: ") +
           QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.niezaznaczone; })) + CRLF +
           QStringLiteral("Suma niezaznaczonych: ") +
           TekstKwoty(sumy, wzorzec, [](const SumaWaluty& s) { return s.sumaNiezaznaczonych; }) + CR + CR +
           QStringLiteral("Ilość wszystkich przelewów: ") +
           QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.ile(); })) + CRLF +
           QStringLiteral("Kwota wszystkich przelewów: ") +
           TekstKwoty(sumy, wzorzec, [](const SumaWaluty& s) { return s.suma(); });
}

void PokazSumePrzelewow(db::Recordset& rs, bool kolejka, const QString& tytul) {
    // An empty window returns here, before any summary is built, so no box with zeros appears.
    if (!rs.otwarty() || (rs.Bof() && rs.Eof()) || rs.RecordCount() == 0) return;
    MsgBox(TekstPodsumowania(SumujPrzelewy(rs), kolejka, tytul), Przyciski::OK, Ikona::Informacja,
           QStringLiteral("Podsumowanie przelewów"));
}

namespace {

// Sent, unanswered transfers planned from `od` on (up to `do_` when given), by currency.
SumyWalut niezrealizowane(db::Polaczenie& p, const QDate& od, const QDate& do_ = QDate()) {
    SumyWalut sumy;
    // The day is compared on the first 10 characters of `Data_wyslania`, so whatever follows them
    // does not matter, and both bounds are inclusive. A NULL end date makes the bracketed
    // condition true and so leaves the range open upwards.
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT Waluta, COUNT(*), SUM(Kwota) FROM Przelewy WHERE Numer_transmisji_2 = 0 AND Numer_transmisji <> 0 "
        "AND substr(Data_wyslania, 1, 10) >= ? AND (? IS NULL OR substr(Data_wyslania, 1, 10) <= ?) GROUP BY Waluta"));
    const QVariant koniec = do_.isValid() ? QVariant(do_) : QVariant();
    // The end date is bound twice because the query has two separate placeholders for it: the NULL
    // test and the comparison.
    z.bind(1, od).bind(2, koniec).bind(3, koniec);
    while (z.krok()) {
        SumaWaluty& s = sumy[z.tekst(0).trimmed()];
        // These transfers have no marked state, so all go to the unmarked half; readers must use
        // `ile()` and `suma()`. `+=` matters because SQL groups by the raw code, and two groups
        // can share one key after trimming.
        s.niezaznaczone += static_cast<int>(z.liczba(1));
        s.sumaNiezaznaczonych += Kwota::zJednostek(z.liczba(2));
    }
    return sumy;
}

} // namespace

SumyWalut SumujWRealizacji(db::Polaczenie& p, const QDate& od) { return niezrealizowane(p, od); }

void PokazPrzelewyWRealizacji(db::Polaczenie& p) {
    Klepsydra();
    // No end date is passed, so transfers with a later `Data_wyslania` than today count too. With
    // today the 20th the range starts on the 6th.
    const SumyWalut sumy = SumujWRealizacji(p, Dzis().addDays(-14));
    // Called before the message box, so that the box is not shown under the busy cursor.
    KursorNormalny();
    MsgBox(QStringLiteral("Przelewy w realizacji z ostatnich 2 tygodni") + CR + QStringLiteral("Kwota: ") +
           TekstKwoty(sumy, QStringLiteral("###,###,###,###,##0.00"), [](const SumaWaluty& s) { return s.suma(); }) + CR +
           QStringLiteral("Ilość: ") +
           FormatujWzorcem(Ile(sumy, [](const SumaWaluty& s) { return s.ile(); }), QStringLiteral("###,###,###,###,##0")));
}

QString LiniaWRealizacji(db::Polaczenie& p) {
    // The date is read once and used for both bounds, so they cannot fall on different days if
    // midnight passes between two reads.
    const QDate dzis = Dzis();
    const SumyWalut sumy = niezrealizowane(p, dzis.addDays(-30), dzis);
    QStringList czesci;
    for (const auto& [waluta, s] : sumy)
        czesci << KwotaNaEkranie(s.suma()) + (sumy.size() > 1 ? QLatin1Char(' ') + waluta : QString());
    // The count covers all currencies together, while the amounts are listed apart. With no
    // transfers found the line still reads as a count of 0 and a zero amount.
    return QStringLiteral("Ilość przelewów w realizacji z datą do dziś ") +
           QString::number(Ile(sumy, [](const SumaWaluty& s) { return s.ile(); })) + QStringLiteral(" na kwotę: ") +
           (czesci.isEmpty() ? KwotaNaEkranie(Kwota()) : czesci.join(QStringLiteral("; ")));
}

} // namespace klient::przelewy

namespace klient::przelewy {

void PokazStanRachunku(const db::Recordset& rs) {
    // Checked before the right, so that without a current row the user gets no refusal message
    // either.
    if (!rs.otwarty() || rs.Bof() || rs.Eof()) return;
    if (!Mamprawo(5, true)) return;
    WolneSrodki(true, rs.tekst(QStringLiteral("Rachunek_nadawcy")));
}

} // namespace klient::przelewy
