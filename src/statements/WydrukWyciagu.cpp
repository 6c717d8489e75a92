/*
 * Prints a statement as plain text lines, counting them to decide where a page ends. DrukujWyciag
 * finds the first matching row, derives the opening balance from it and walks the following rows
 * once, or twice when debits and credits are split. DrukujNaglowekWyciagu runs before the first
 * operation, DrukujOperacje prints each operation and reports the lines it used, and the closing
 * block follows with the balance and turnovers gathered on the way.
 */
#include "statements/WydrukWyciagu.h"

#include "common/Wydruki.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "statements/WydrukWspolne.h"

namespace klient::wyciagi {

namespace {

const QString kKwota = QStringLiteral("Kwota");
const QString kSaldo = QStringLiteral("Saldo");
const QString kData = QStringLiteral("Data_ksiegowania");

// Lines of an operation: the date, the title and the amount, then the continuations.
int DrukujOperacje(Drukarka& d, const db::Recordset& w) {
    const bool wn = w.kwota(kKwota) < Kwota();
    auto pole = [&](const QString& nazwa, int i) { return w.value(nazwa.arg(i)); };
    const QString strona = wn ? QStringLiteral("Nazwa_odbiorcy_%1") : QStringLiteral("Nazwa_nadawcy_%1");
    // The date in brackets is part of the title, so it counts towards the two pieces of 90
    // characters and is cut off with whatever lies beyond 180.
    const QString tytul = JednaSpacja(Polacz4(pole(QStringLiteral("Tytul_%1"), 1), pole(QStringLiteral("Tytul_%1"), 2),
                                              pole(QStringLiteral("Tytul_%1"), 3), pole(QStringLiteral("Tytul_%1"), 4)) +
                                      QStringLiteral(" (") + DataWydruku(w.data(QStringLiteral("DataNadania"))) +
                                      QLatin1Char(')'));
    const QString kontrahent = JednaSpacja(Polacz4(pole(strona, 1), pole(strona, 2), pole(strona, 3), pole(strona, 4)));
    d.drukuj(Spacje(8) + DataWydruku(w.data(kData)) + QLatin1Char(' ') + DoDlugosci(tytul.left(90), 90) +
             QLatin1Char(' ') + FormatujKwote(w.kwota(kKwota), 11));
    // The first line and the counterparty line are always printed, even when the counterparty is
    // blank. Continuations and spacing raise the count to at most 6. It must match the `drukuj`
    // calls, because the page break depends on it.
    int linie = 2;
    if (tytul.size() > 90) {
        // The indent of 19 puts the continuation under the title: 8 blanks, 10 characters of date
        // and 1 blank.
        d.drukuj(Spacje(19) + tytul.mid(90, 90));
        ++linie;
    }
    d.drukuj(Spacje(19) + kontrahent.left(90));
    if (kontrahent.size() > 90) {
        d.drukuj(Spacje(19) + kontrahent.mid(90, 90));
        ++linie;
    }
    if (G().OdstepNaWyciagu) {
        d.drukuj(Spacje(3));
        d.drukuj(Spacje(3));
        linie += 2;
    }
    return linie;
}

void DrukujNaglowekWyciagu(Drukarka& d, const db::Recordset& rachunki, const std::optional<WybranyWyciag>& numer,
                           const QDate& odDaty, Kwota saldoPoczatkowe) {
    const Globalne& g = G();
    d.drukuj(QString());
    d.drukuj(QString());
    d.drukuj(Spacje(6) + g.NazwaBanku1);
    for (int i = 1; i <= 4; ++i) d.drukuj(Spacje(6) + rachunki.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i)).trimmed());
    const QString rachunek = rachunki.tekst(QStringLiteral("Rachunek"));
    if (numer)
        d.drukuj(Spacje(8) + QStringLiteral("WYCIĄG NUMER ") + QString::number(numer->NumerWyciagu) +
                 QStringLiteral(" Z RACHUNKU: ") + rachunek);
    else
        d.drukuj(Spacje(10) + QStringLiteral("WYCIĄG Z RACHUNKU: ") + rachunek);
    // Replaces the larger size set in DrukujWyciag, so the lines above stand out from the rest.
    d.ustawRozmiar(g.WielkoscFontu - 1);
    d.drukuj(QString());
    d.drukuj(Spacje(8) + QStringLiteral("Data:               ") + DataWydruku(odDaty));
    d.drukuj(Spacje(8) + QStringLiteral("Saldo początkowe:   ") + FormatujKwote(saldoPoczatkowe, 10));
    d.drukuj(QString());
}

} // namespace

void DrukujWyciag(db::Recordset& wyciagi, const db::Recordset& rachunki, const std::optional<WybranyWyciag>& numer,
                  QDate& odDaty, const QDate& doDaty, bool podzialWnMa) {
    // Both stay outside the `try` so that the handler can tell whether there is a printer and a
    // begun document to drop.
    Drukarka* d = nullptr;
    bool rozpoczety = false;
    try {
        Klepsydra();
        d = &drukarka();
        const Globalne& g = G();
        d->ustawCzcionke(g.DomyslnyFont);
        d->ustawRozmiar(g.WielkoscFontu + 2);
        // The first row on or after `odDaty` may already lie after `doDaty`, which also counts as
        // no match. The date is read only when a row was found.
        const bool znaleziony = numer ? ZnajdzWyciag(wyciagi, numer->NumerWyciagu, numer->RokWyciagu)
                                      : ZnajdzOdDaty(wyciagi, odDaty) && !(wyciagi.data(kData) > doDaty);
        if (!znaleziony) {
            MsgBox(QStringLiteral("Brak zapisów"));
            KursorNormalny();
            return;
        }
        // The balance includes the operation: -200.00 with a balance of 1300.00 gives an opening
        // balance of 1500.00.
        const Kwota saldoPoczatkowe = wyciagi.kwota(kSaldo) - wyciagi.kwota(kKwota);
        if (numer) odDaty = wyciagi.data(kData);
        // Each run starts again from this row, so the second does not have to search.
        const db::Zakladka start = wyciagi.Bookmark();

        // The walk ends at the first row that fails this test, so the rows to print must stand
        // together in the history's order.
        auto wRunie = [&] {
            if (numer) return WierszWyciagu(wyciagi, numer->NumerWyciagu, numer->RokWyciagu);
            return !wyciagi.jestNull(kData) && !(wyciagi.data(kData) > doDaty);
        };
        Kwota obrotyWn, obrotyMa, saldoKoncowe;
        // The header already takes up part of the first page, so its count starts higher than the
        // 1 given to later pages.
        int licznik = 14;
        bool naglowek = false;
        // Run 0: everything (or the debits when split); run 1: the credits.
        for (int run = 0; run < (podzialWnMa ? 2 : 1); ++run) {
            wyciagi.setBookmark(start);
            while (!wyciagi.Eof() && wRunie()) {
                const bool wn = wyciagi.kwota(kKwota) < Kwota();
                // Run 0 takes a row when it is a debit, run 1 when it is not, so a split print
                // shows each operation once.
                if (!podzialWnMa || (run == 0) == wn) {
                    // The header waits for the first printed operation, which comes in run 1 when
                    // a split statement has no debits.
                    if (!naglowek) {
                        // Set before the header is sent, so a failure halfway through it still
                        // drops the document.
                        rozpoczety = true;
                        DrukujNaglowekWyciagu(*d, rachunki, numer, odDaty, saldoPoczatkowe);
                        naglowek = true;
                    }
                    if (wn)
                        obrotyWn -= wyciagi.kwota(kKwota);
                    else
                        obrotyMa += wyciagi.kwota(kKwota);
                    licznik += DrukujOperacje(*d, wyciagi);
                    // Checked only after a whole operation, so none is split between pages. From
                    // 88 lines an operation of 6 brings the count to 94 before the break.
                    if (licznik >= 89) {
                        d->nowaStrona();
                        licznik = 1;
                    }
                }
                // Taken from each row walked, printed or not, so both runs end with the balance of
                // the last row in the range.
                saldoKoncowe = wyciagi.kwota(kSaldo);
                wyciagi.MoveNext();
            }
        }
        rozpoczety = true;
        d->drukuj(QString());
        d->drukuj(Spacje(8) + QStringLiteral("Data:               ") + DataWydruku(doDaty));
        d->drukuj(Spacje(8) + QStringLiteral("Saldo końcowe: ") + FormatujKwote(saldoKoncowe, 15));
        d->drukuj(Spacje(8) + QStringLiteral("Obroty WN:     ") + FormatujKwote(obrotyWn, 15));
        d->drukuj(Spacje(8) + QStringLiteral("Obroty MA:     ") + FormatujKwote(obrotyMa, 15));
        d->drukuj(QString());
        d->drukuj(Spacje(8) +
                  QStringLiteral("Dokument sporządzony na podstawie art.7 Ustawy Prawo Bankowe (Dz.U.2017.128 j.t. z późn. zm.)."));
        d->drukuj(Spacje(8) + QStringLiteral("Nie wymaga podpisu ani stempla."));
        d->zakonczDokument();
        KursorNormalny();
        // A walk that ran off the end is put back on the last row; otherwise the current row is
        // the first one after the printed range.
        if (wyciagi.Eof() && wyciagi.RecordCount() > 0) wyciagi.MoveLast();
    } catch (...) {
        // The error is kept before `przerwij` is tried. A second failure there is swallowed, so
        // that the first one reaches ObslugaBledu.
        const std::exception_ptr blad = std::current_exception();
        if (rozpoczety && d) {
            try {
                d->przerwij();
            } catch (...) {
            }
        }
        KursorNormalny();
        ObslugaBledu(QStringLiteral("Wydruki DrukujWyciag"), blad);
    }
}

} // namespace klient::wyciagi
