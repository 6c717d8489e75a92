/*
 * Prints a framed table of operations, either an account's history over a date range or its
 * current operations, then shows the credit and debit sums in a message. Both entry points fill a
 * UkladListy and pass DrukujTabele small callables for the starting row, the stop condition, the
 * row's line and any extra lines after the turnovers. NaZakladce wraps the whole job, since the
 * walk moves the caller's own set. Errors part ways at the top: the history print reports them
 * itself, the current operations print lets them reach its caller.
 */
#include "statements/WydrukListyOperacji.h"

#include "common/Wydruki.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "statements/WydrukWspolne.h"

#include <optional>
#include <utility>

namespace klient::wyciagi {

namespace {

const QString kKwota = QStringLiteral("Kwota");
const QChar CR = QLatin1Char('\r');

// What the two tables print differently.
struct UkladListy {
    // Both callers fill this struct by position, so a field added or moved here must be matched in
    // both lists.
    QString tytul;
    int szerokoscNaglowka;
    QString ramka, glowki;
    QString etykietaMa, etykietaWn;
    int wciecieKoncowejStrony;   // blanks before the last page's number
    int wcieciePodpisu;
};

// The sign of the amount picks the other party: below zero the recipient, otherwise the sender, so
// a zero amount shows the sender.
QString Kontrahent(const db::Recordset& r) {
    const QString n = r.kwota(kKwota) < Kwota() ? QStringLiteral("Nazwa_odbiorcy_%1") : QStringLiteral("Nazwa_nadawcy_%1");
    return Polacz4(r.value(n.arg(1)), r.value(n.arg(2)), r.value(n.arg(3)), r.value(n.arg(4)));
}
QString Tytul(const db::Recordset& r) {
    return Polacz4(r.value(QStringLiteral("Tytul_1")), r.value(QStringLiteral("Tytul_2")), r.value(QStringLiteral("Tytul_3")),
                   r.value(QStringLiteral("Tytul_4")));
}
// The cut comes first so that a long text cannot push the column borders after it to the right.
QString Kolumna(const QString& tekst, int szerokosc) { return DoDlugosci(tekst.left(szerokosc), szerokosc); }

// Swallows its own failure, so a caller in a catch block can still rethrow the error that brought
// it there.
void Przerwij(Drukarka& d) {
    try {
        d.przerwij();
    } catch (...) {
    }
}

// Prints the page header, then walks the rows from where `start` puts the set while
// `dalej` holds, printing `linia` for each and breaking pages, then the turnovers,
// `poObrotach` lines, the signature and the last page number. Answers the credit and
// debit sums; none when the header failed (it has reported that). A failure drops the
// document and goes to the caller.
template <class Start, class Dalej, class Linia, class PoObrotach>
std::optional<std::pair<Kwota, Kwota>> DrukujTabele(db::Recordset& r, const UkladListy& u, Start start, Dalej dalej,
                                                    Linia linia, PoObrotach poObrotach) {
    Drukarka& d = drukarka();
    try {
        if (!DrukujNaglowek(0, u.szerokoscNaglowka, u.tytul, G().WielkoscFontu, true)) {
            Przerwij(d);
            return std::nullopt;
        }
        // Runs only after the header succeeded, so a failed header leaves the set unmoved.
        start();
        d.drukuj(u.ramka);
        d.drukuj(u.glowki);
        d.drukuj(u.ramka);
        int strona = 1;
        int licznik = 8;
        Kwota ma, wn;
        while (!r.Eof() && dalej()) {
            // Tested before a row is printed, so a new page is opened only when there is a row to
            // put on it. Counting from 8, the first page takes 63 rows (8 + 63 = 71); later pages
            // count from 0 and take 71.
            if (licznik > 70) {
                d.drukuj(u.ramka);
                d.drukuj(Spacje(30) + QStringLiteral(" strona - ") + QString::number(strona));
                ++strona;
                d.nowaStrona();
                d.drukuj(QString());
                d.drukuj(u.ramka);
                licznik = 0;
            }
            ++licznik;
            const Kwota k = r.kwota(kKwota);
            // Debits are summed with their sign, so `wn` is zero or negative and a balance is
            // reached by adding it, not subtracting. Zero amounts fall to the credit side.
            if (k < Kwota())
                wn += k;
            else
                ma += k;
            d.drukuj(linia());
            // Moves on only after `linia`, which reads the set's current row.
            r.MoveNext();
            PrzetworzZdarzenia();
        }
        d.drukuj(u.ramka);
        d.drukuj(u.etykietaMa + FormatujKwote(ma, 18));
        d.drukuj(u.etykietaWn + FormatujKwote(wn, 18));
        poObrotach(d, ma, wn);
        for (int i = 0; i < 3; ++i) d.drukuj(QString());
        d.drukuj(Spacje(u.wcieciePodpisu) + QString(20, QLatin1Char('.')));
        d.drukuj(Spacje(u.wcieciePodpisu) + QStringLiteral("    (sporządził)"));
        // Blank lines push the page number towards the foot of the last page. After 10 rows the
        // counter is 18, then 25, which gives 46 blank lines; from a counter of 64 upwards none
        // are added and the number follows the signature directly.
        for (licznik += 7; licznik < 71; ++licznik) {
            d.drukuj(QString());
            PrzetworzZdarzenia();
        }
        d.drukuj(Spacje(u.wciecieKoncowejStrony) + QStringLiteral(" strona - ") + QString::number(strona));
        d.zakonczDokument();
        return std::make_pair(ma, wn);
    } catch (...) {
        Przerwij(d);
        throw;
    }
}

// Runs `f` with the busy pointer and puts the set's row and the pointer back after it,
// also when it fails.
template <class F>
void NaZakladce(db::Recordset& r, F f) {
    // Needs a current row to mark, which is why both callers return early when the set stands at
    // Bof or Eof.
    const db::Zakladka zakladka = r.Bookmark();
    auto przywroc = [&] {
        // A bookmark that cannot be restored is ignored, so the pointer is still reset and an
        // error from `f` is not replaced.
        try {
            r.setBookmark(zakladka);
        } catch (...) {
        }
        KursorNormalny();
    };
    Klepsydra();
    try {
        f();
    } catch (...) {
        przywroc();
        throw;
    }
    przywroc();
}

} // namespace

void DrukujListeOperacji(db::Recordset& wyciagi, const db::Recordset& rachunki, const QDate& od, const QDate& do_) {
    // Without a current row nothing is printed and no message appears.
    if (wyciagi.Bof() || wyciagi.Eof()) return;
    try {
        NaZakladce(wyciagi, [&] {
            const UkladListy u{
                QStringLiteral("Historia zapisów księgowych ") + rachunki.tekst(QStringLiteral("Rachunek")) +
                    QStringLiteral(" za okres ") + DataWydruku(od) + QLatin1Char(' ') + DataWydruku(do_),
                90,
                QStringLiteral("+--------+--------------+--------------+---------------------------------------+"
                               "---------------------------------------+"),
                QStringLiteral("|Data    |Kwota         |Saldo końcowe |Tytułem                                |"
                               "Kontrahent                             |"),
                QStringLiteral("Obroty MA "),
                QStringLiteral("Obroty WN "),
                40,
                80};
            const QString data = QStringLiteral("Data_ksiegowania");
            const auto sumy = DrukujTabele(
                wyciagi, u, [&] { ZnajdzOdDaty(wyciagi, od); },
                [&] { return !wyciagi.jestNull(data) && !(wyciagi.data(data) > do_); },
                [&] {
                    // The widths 8, 14, 14, 39 and 39 match the frame above. Double blanks in the
                    // party's name are halved before the cut, so more of the name fits in its 39
                    // characters.
                    return QLatin1Char('|') + wyciagi.data(data).toString(QStringLiteral("yy-MM-dd")) + QLatin1Char('|') +
                           FormatujKwote(wyciagi.kwota(kKwota), 14) + QLatin1Char('|') +
                           FormatujKwote(wyciagi.kwota(QStringLiteral("Saldo")), 14) + QLatin1Char('|') +
                           Kolumna(Tytul(wyciagi), 39) + QLatin1Char('|') +
                           Kolumna(Kontrahent(wyciagi).replace(QStringLiteral("  "), QStringLiteral(" ")), 39) +
                           QLatin1Char('|');
                },
                [](Drukarka&, Kwota, Kwota) {});
            // The header has already reported its failure, so no sums are shown.
            if (!sumy) return;
            MsgBox(QStringLiteral("Suma operacji za okres") + CR + DataWydruku(od) + QStringLiteral(" - ") +
                   DataWydruku(do_) + CR + QStringLiteral("wynosi: ") + CR + CR + QStringLiteral("MA ") +
                   FormatujKwote(sumy->first, 20) + CR + QStringLiteral("WN ") + FormatujKwote(sumy->second, 20));
        });
    } catch (...) {
        // By now NaZakladce has put back the row and the pointer; the error ends here and the
        // caller sees a normal return.
        ObslugaBledu(QStringLiteral("Wydruki DrukujListeOperacji "), std::current_exception());
    }
}

void DrukujOperacjeBiezace(db::Recordset& biezace, const db::Recordset& rachunki) {
    if (biezace.Bof() || biezace.Eof()) return;
    NaZakladce(biezace, [&] {
        const UkladListy u{
            QStringLiteral("Operacje bieżące ") + rachunki.tekst(QStringLiteral("Rachunek")),
            80,
            QStringLiteral("+--------------------+-----+-----------------------------------------+"
                           "----------------------------------------+"),
            QStringLiteral("| Kwota              | Wal.| Tytułem                                 |"
                           "Kontrahent                              |"),
            QStringLiteral("Obroty MA     "),
            QStringLiteral("Obroty WN     "),
            30,
            60};
        // Starts from the first row wherever the set stood and runs to the end, as these rows have
        // no date range.
        const auto sumy = DrukujTabele(
            biezace, u, [&] { biezace.MoveFirst(); }, [] { return true; },
            [&] {
                return QLatin1Char('|') + FormatujKwote(biezace.kwota(kKwota), 19) + QStringLiteral(" | ") +
                       Kolumna(biezace.tekst(QStringLiteral("Waluta")), 3) + QStringLiteral(" | ") +
                       Kolumna(Tytul(biezace), 40) + QLatin1Char('|') + Kolumna(Kontrahent(biezace), 40) +
                       QLatin1Char('|');
            },
            [&](Drukarka& d, Kwota ma, Kwota wn) {
                // Adds the signed sums to the account's balance: 1000.00 with credits of 200.00
                // and debits of -50.00 prints 1150.00.
                d.drukuj(QStringLiteral("Saldo końcowe ") +
                         FormatujKwote(KwotaPola(rachunki, QStringLiteral("Saldo")) + wn + ma, 20));
            });
        if (!sumy) return;
        MsgBox(QStringLiteral("Suma operacji bieżących wynosi: ") + CR + CR + CR + QStringLiteral("MA ") +
               FormatujKwote(sumy->first, 20) + CR + QStringLiteral("WN ") + FormatujKwote(sumy->second, 20));
    });
}

} // namespace klient::wyciagi
