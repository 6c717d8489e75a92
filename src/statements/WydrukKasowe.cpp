/*
 * Prints two framed, numbered lists from a forward walk of the booked rows and keeps the deposit
 * list's title in QSettings between runs. DrukujListeKasowa sends heading, rows and total to the
 * printer object from drukarka() as one document, ended on success and discarded on an exception.
 * ZnajdzOdDaty places the set before the walk, and a predicate picks the rows of the asked kind.
 * The title functions stand apart: printing neither reads nor stores the setting, so a caller
 * passes the title in.
 */
#include "statements/WydrukKasowe.h"

#include "common/base/Clock.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "db/Recordset.h"
#include "statements/WydrukWspolne.h"

#include <QSettings>

namespace klient::wyciagi {

namespace {

// 119 characters wide, with columns of 5, 40, 16, 12 and 40. The headings, the padding of the row
// lines and the 118 + 1 of zamknijLinieKasowa all follow these widths, so they change together.
const QString kRamkaKasowa =
    QStringLiteral("+-----+----------------------------------------+----------------+------------+----------------------------------------+");

QString glowkiKasowe(ListaKasowa r) {
    return r == ListaKasowa::Wplaty
               ? QStringLiteral("| Lp. | Dane wpłacającego                      | Kwota          | Data ksieg.| Tytuł  i nr dokumentu                  |")
               : QStringLiteral("| Lp. | Dane wypłacającego                     | Kwota          | Data ksieg.| Tytuł  i nr dokumentu                  |");
}

// A line of the list's frame: cut to 118 characters, filled to them and closed by "|".
QString zamknijLinieKasowa(const QString& l) { return l.left(118).leftJustified(118) + QLatin1Char('|'); }

// Payouts go by the operation type alone, whatever the amount. Deposits need both fields filled,
// the leading "9" and an amount strictly above zero, so a zero or negative row is left out.
bool wybranaDoListyKasowej(const db::Recordset& w, ListaKasowa r) {
    if (r == ListaKasowa::Autowyplaty)
        return !w.jestNull(QStringLiteral("Typ_operacji")) && w.liczba(QStringLiteral("Typ_operacji")) == 298;
    return !w.jestNull(QStringLiteral("Numer_zbiorowki")) && !w.jestNull(QStringLiteral("Kwota")) &&
           w.tekst(QStringLiteral("Numer_zbiorowki")).startsWith(QLatin1Char('9')) && w.kwota(QStringLiteral("Kwota")) > Kwota();
}

// Reading and storing share this key; changing its text makes a title stored earlier fall back to
// the default.
const QString kUstawienieTytuluKasowego = QStringLiteral("Tytuł operacji kasowej");

} // namespace

QString TytulWplatKasowych() {
    QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
    s.beginGroup(QStringLiteral("Settings"));
    return s.value(kUstawienieTytuluKasowego, QStringLiteral("Wpłaty kasowe")).toString();
}

void ZapiszTytulWplatKasowych(const QString& tytul) {
    QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(kUstawienieTytuluKasowego, tytul);
}

int DrukujListeKasowa(db::Recordset& w, const db::Recordset& rachunki, ListaKasowa rodzaj, const QDate& od,
                      const QDate& do_, const QString& tytul) {
    Drukarka& d = drukarka();
    const bool wplaty = rodzaj == ListaKasowa::Wplaty;
    const QString m = wplaty ? QString() : Spacje(10);   // the payouts' left margin
    // Each row names the other party: the sender of a deposit, the recipient of a payout. The
    // heading takes the Nazwa_nadawcy_ fields of `rachunki` for both lists.
    const QString strona = wplaty ? QStringLiteral("Nazwa_nadawcy_%1") : QStringLiteral("Nazwa_odbiorcy_%1");
    auto nazwaRachunku = [&](int i) { return rachunki.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i)).trimmed(); };
    int lp = 1;
    try {
        d.ustawCzcionke(G().DomyslnyFont);
        d.ustawRozmiar(G().WielkoscFontu - 1);
        d.drukuj(QString());
        d.drukuj(QString());
        d.ustawPogrubienie(true);
        d.drukuj(m + nazwaRachunku(1).leftJustified(108) + DataISO(Dzis()));
        d.drukuj(m + nazwaRachunku(2));
        d.drukuj(m + nazwaRachunku(3));
        // Padding the fourth name to 40 puts the title above "Za okres", which starts after 40
        // blanks on the next line. The payouts' list ignores `tytul`.
        d.drukuj(wplaty ? nazwaRachunku(4).leftJustified(40) + tytul : m + nazwaRachunku(4));
        d.drukuj(Spacje(40) + (wplaty ? QStringLiteral("Za okres ") : QStringLiteral("Lista autowypłat za okres ")) +
                 DataISO(od) + QLatin1Char(' ') + DataISO(do_));
        d.drukuj(QString());
        d.ustawPogrubienie(false);
        d.drukuj(m + kRamkaKasowa);
        d.drukuj(m + glowkiKasowe(rodzaj));
        d.drukuj(m + kRamkaKasowa);

        ZnajdzOdDaty(w, od);
        int licznik = 17;
        Kwota suma;
        for (; !w.Eof(); w.MoveNext()) {
            // Stopping here relies on rows ordered by ascending booking date; a row booked on
            // `do_` itself is still listed.
            if (w.data(QStringLiteral("Data_ksiegowania")) > do_) break;
            if (!wybranaDoListyKasowej(w, rodzaj)) continue;
            const Kwota kwota = KwotaPola(w, QStringLiteral("Kwota"));
            const QString tytulOperacji = Polacz4(w.value(QStringLiteral("Tytul_1")), w.value(QStringLiteral("Tytul_2")),
                                                  w.value(QStringLiteral("Tytul_3")), w.value(QStringLiteral("Tytul_4")));
            // The first 79 characters are borders, number, name, amount and a ten-character date,
            // so of the 55 title characters passed on, the 118 cut leaves 39.
            d.drukuj(m + zamknijLinieKasowa(QStringLiteral("| ") + QString::number(lp).leftJustified(4) + QLatin1Char('|') +
                                      w.tekst(strona.arg(1)).trimmed().leftJustified(40) + QLatin1Char('|') +
                                      FormatujWzorcem(kwota, QStringLiteral("### ### ### ##0.00")).rightJustified(15) +
                                      QStringLiteral(" | ") + DataISO(w.data(QStringLiteral("Data_ksiegowania"))) +
                                      QStringLiteral(" | ") + tytulOperacji.left(55)));
            d.drukuj(m + zamknijLinieKasowa(QStringLiteral("|     |") +
                                      (w.tekst(strona.arg(2)) + w.tekst(strona.arg(3))).left(40).leftJustified(40) +
                                      QLatin1Char('|') + Spacje(16) + QLatin1Char('|') + Spacje(12) +
                                      QStringLiteral("| Numer dokumentu: ") + w.tekst(QStringLiteral("Numer_dokumentu"))));
            d.drukuj(m + kRamkaKasowa);
            // Tested after a row is printed and before its 3 lines are added. From 17, the 24th
            // row sees 17 + 23 * 3 = 86 and ends the first page; later pages start from 1 and take
            // 28 rows (1 + 28 * 3 = 85). The frame is printed again as the top edge of what
            // follows.
            if (licznik > 84) {
                licznik = 1;
                d.nowaStrona();
                d.drukuj(m + kRamkaKasowa);
            }
            ++lp;
            suma += kwota;
            licznik += 3;
        }
        d.ustawPogrubienie(true);
        d.drukuj(m + QStringLiteral("  Podsumowanie     Liczba operacji: ") + QString::number(lp - 1) +
                 QStringLiteral("      Suma: ") + FormatujWzorcem(suma, QStringLiteral("### ### ### ### ##0.00")));
        d.ustawPogrubienie(false);
        d.drukuj(QString());
        d.zakonczDokument();
    } catch (...) {
        // A failure while discarding is swallowed so that the rethrow below still carries the
        // error that stopped the printing.
        try {
            d.przerwij();
        } catch (...) {
        }
        throw;
    }
    // A walk that ran off the end would leave the set without a current row; an empty set has none
    // to go back to.
    if (w.Eof() && w.RecordCount() > 0) w.MoveLast();
    return lp - 1;
}

} // namespace klient::wyciagi
