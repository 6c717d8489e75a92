/*
 * Prints one account statement in the bank's text layout by walking the same rows several times.
 * DrukujWyciagStandard prepares the printer, places the recordset on the statement's first row and
 * hands over to a Standard object that lives for that one printout. Standard walks the rows once
 * to learn the last date, then goes back to its bookmark for a debit pass and again for a credit
 * pass, adding up turnovers and commissions as it prints. A running line count decides where a new
 * page starts and how far the last page is filled. Failures travel as exceptions to the one
 * handler in DrukujWyciagStandard.
 */
#include "statements/WydrukWyciaguStandard.h"

#include "common/Wydruki.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/MaskaRachunku.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"

namespace klient::wyciagi {

namespace {

const QString kKwota = QStringLiteral("Kwota");
const QString kSaldo = QStringLiteral("Saldo");
const QString kData = QStringLiteral("Data_ksiegowania");

// Two lines of a name or title joined as the transfer form joins them.
QString ZlaczTytul(const db::Recordset& w, const QString& l1, const QString& l2) {
    // Polacz4 wants four parts, so empty QVariants fill the third and fourth places.
    return Polacz4(w.value(l1), w.value(l2), QVariant(), QVariant());
}
QString ZlaczSpacjaPol(const db::Recordset& w, const QString& l1, const QString& l2) {
    return ZlaczSpacja(w.tekst(l1), w.tekst(l2));
}
QString Rachunek(const db::Recordset& w, const QString& pole) {
    const QString r = w.tekst(pole);
    // An empty account number skips the mask, so its line shows the label alone.
    return r.isEmpty() ? QString() : MaskaRachunku(r);
}

// State of a single printout: the commission sum grows while operations are printed and is not
// reset, so a second statement needs a new object. The printer and the account recordset are held
// by reference and must outlive it, and the account recordset must stay on the same row because
// the heading and the notice read it later.
class Standard {
public:
    Standard(Drukarka& d, const db::Recordset& rachunki, const WybranyWyciag& wyciag)
        : d_(d), rachunki_(rachunki), wyciag_(wyciag), waluta_(rachunki.tekst(QStringLiteral("Waluta"))) {}

    void drukuj(db::Recordset& w) {
        // The balance in a row already includes that row's amount, so taking the amount off gives
        // the balance before it: 150 after a credit of 50 gives 100, and 150 after a debit of -50
        // gives 200. The recordset must stand on the statement's first row here.
        const Kwota saldoPoczatkowe = w.kwota(kSaldo) - w.kwota(kKwota);
        const QDate pierwsza = w.data(kData);
        const db::Zakladka start = w.Bookmark();
        QDate ostatnia = pierwsza;
        // The heading names the closing date of the period, so the last date has to be known
        // before anything is printed. The walk ends at the first row of another statement, which
        // means the rows of one statement must lie next to each other.
        while (!w.Eof() && WierszWyciagu(w, wyciag_.NumerWyciagu, wyciag_.RokWyciagu)) {
            ostatnia = w.data(kData);
            w.MoveNext();
        }
        int licznik = 0;
        bool naglowek = false;
        Kwota obrotyWn, obrotyMa, saldoKoncowe, odsetkiWn, odsetkiMa;
        for (int przebieg = 0; przebieg < 2; ++przebieg) {
            // Pass 0 prints debits and pass 1 prints credits; both start from the bookmark of the
            // first row.
            const bool ma = przebieg == 1;
            w.setBookmark(start);
            while (!w.Eof() && WierszWyciagu(w, wyciag_.NumerWyciagu, wyciag_.RokWyciagu)) {
                // This stands before the sign test, so a statement made up of credits alone still
                // gets its heading during the debit pass.
                if (!naglowek) {
                    licznik += drukujNaglowek(pierwsza, ostatnia, saldoPoczatkowe);
                    naglowek = true;
                }
                const Kwota kwota = w.kwota(kKwota);
                // True when the row's sign fits the pass: -20 is printed in pass 0 and +20 in pass
                // 1. A zero amount is not below zero and so goes with the credits.
                if ((kwota < Kwota()) != ma) {
                    licznik += drukujOperacje(w);
                    if (kwota < Kwota())
                        obrotyWn -= kwota;
                    else
                        obrotyMa += kwota;
                    // Tested after a whole operation, so its lines stay together on one sheet. An
                    // operation counts 3 to 5 lines, so a page that stood at 89 can reach 94
                    // before the break. The count restarts at 3 for the three blank lines that
                    // open the new page.
                    if (licznik >= 90) {
                        licznik = 3;
                        d_.nowaStrona();
                        for (int i = 0; i < 3; ++i) d_.drukuj(QString());
                    }
                }
                // Overwritten by every row, including those the pass does not print, so the values
                // of the last row remain for the closing lines. A null in any of the three fields
                // stops the printout.
                saldoKoncowe = WymaganaKwota(w, kSaldo);
                odsetkiWn = WymaganaKwota(w, QStringLiteral("Odsetki_WN"));
                odsetkiMa = WymaganaKwota(w, QStringLiteral("Odsetki_MA"));
                w.MoveNext();
            }
            d_.drukuj(QStringLiteral(" ---------------------"));
            if (!ma) {
                d_.drukuj(Spacje(78) + QStringLiteral("OBROTY WN razem: ") + kwotaZWaluta(obrotyWn));
                d_.drukuj(QString());
                // The dashes, the debit total and the blank line. The closing lines after the
                // credits are not counted here; the fill loop below allows for them.
                licznik += 3;
            }
        }
        d_.drukuj(Spacje(78) + QStringLiteral("OBROTY MA razem: ") + kwotaZWaluta(obrotyMa));
        d_.drukuj(QLatin1Char(' ') + QString(121, QLatin1Char('-')));
        d_.drukuj(QStringLiteral(" Data: ") + DataWydruku(ostatnia) + Spacje(60) + QStringLiteral("   Saldo końcowe: ") +
                  kwotaZWaluta(saldoKoncowe));
        d_.drukuj(QString());
        QString odsetki = Spacje(15) + QStringLiteral("odsetki WN:") + kwotaZWaluta(odsetkiWn) + Spacje(10) +
                          QStringLiteral("odsetki MA:") + kwotaZWaluta(odsetkiMa);
        // The commission sum is complete by now because each row was printed in exactly one of the
        // passes. It is left out when no operation carried a positive commission.
        if (prowizje_ > Kwota()) odsetki += Spacje(10) + QStringLiteral("suma prowizji: ") + FormatujKwote(prowizje_, 14);
        d_.drukuj(odsetki);
        // Blank lines push the notice towards the foot of the page: a count of 30 gives 35 to 91,
        // that is 57 lines, and a count of 87 or more gives none.
        for (int i = licznik + 5; i <= 91; ++i) d_.drukuj(QString());

        const Globalne& g = G();
        d_.ustawRozmiar(g.WielkoscFontu - 0.5);
        const QString bfg = rachunki_.tekst(QStringLiteral("BFG"));
        // Any value other than T or N still prints an empty line, so the legal text below keeps
        // its place.
        d_.drukuj(bfg == QLatin1String("T") ? g.TekstBFGTak : bfg == QLatin1String("N") ? g.TekstBFGNie : QString());
        d_.drukuj(QStringLiteral("Niniejszy dokument sporządzono na podstawie art. 7 Ustawy Prawo Bankowe "
                                 "(Dz.U. 2015r. poz.128 -j. t. z póź.zm.) "));
        d_.drukuj(QStringLiteral("nie wymaga podpisu ani stempla."));
        d_.ustawRozmiar(g.WielkoscFontu);
        d_.drukuj(QString());
        d_.zakonczDokument();
    }

private:
    static Kwota WymaganaKwota(const db::Recordset& w, const QString& pole) {
        // Tested before the amount is read, so that a missing value ends the printout with error
        // 94 and the name of the field.
        if (w.jestNull(pole)) throw Blad(94, QStringLiteral("Nieprawidłowe użycie wartości Null"), pole);
        return w.kwota(pole);
    }
    QString kwotaZWaluta(Kwota k) const { return FormatujKwote(k, 14) + QLatin1Char(' ') + waluta_; }

    // The heading; answers the lines it counts for the page.
    int drukujNaglowek(const QDate& pierwsza, const QDate& ostatnia, Kwota saldoPoczatkowe) {
        const Globalne& g = G();
        // The statement number follows the name padded to 70 characters, so a longer name cannot
        // keep that column. The test comes before the heading's first line is printed.
        if (g.NazwaBanku1.size() > 70)
            throw Blad(5, QStringLiteral("Nazwa banku dłuższa niż 70 znaków"), QStringLiteral("NazwaBanku1"));
        d_.drukuj(QString());
        d_.drukuj(QString());
        d_.drukuj(QLatin1Char(' ') + DoDlugosci(g.NazwaBanku1, 70) + QStringLiteral("WYCIĄG NUMER ") +
                  QString::number(wyciag_.NumerWyciagu));
        d_.drukuj(QLatin1Char(' ') + g.NazwaBanku2);
        d_.drukuj(QLatin1Char(' ') + g.NazwaBanku3);
        // A holder with fewer name lines gets empty ones.
        for (int i = 1; i <= 4; ++i)
            d_.drukuj(Spacje(90) + rachunki_.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i)).trimmed());
        d_.drukuj(QString());
        d_.drukuj(QString());
        d_.drukuj(QStringLiteral(" ---"));
        d_.drukuj(Spacje(20) + QStringLiteral("WYCIĄG Z RACHUNKU NR PL ") +
                  Rachunek(rachunki_, QStringLiteral("Rachunek")));
        d_.drukuj(QString());
        d_.drukuj(QStringLiteral(" Data: ") + DataWydruku(pierwsza) + Spacje(60) + QStringLiteral("Saldo początkowe: ") +
                  kwotaZWaluta(saldoPoczatkowe));
        d_.drukuj(QString());
        if (pierwsza != ostatnia)
            d_.drukuj(QStringLiteral(" OBROTY za okres od ") + DataWydruku(pierwsza) + QStringLiteral(" do ") +
                      DataWydruku(ostatnia));
        else
            d_.drukuj(QStringLiteral(" OBROTY z dnia ") + DataWydruku(pierwsza) + QLatin1Char(':'));
        d_.drukuj(QStringLiteral(" D. OPERACYJNA") + Spacje(70) + QStringLiteral(" D. WALUTY") + Spacje(19) +
                  QStringLiteral("Prow.P.B."));
        // A fixed count that does not depend on the period text, since either branch above prints
        // one line.
        return 24;
    }

    // The lines of one operation; answers the lines it counts.
    int drukujOperacje(const db::Recordset& w) {
        const QDate data = w.data(kData);
        QString linia = QLatin1Char(' ') + DataWydruku(data) + QLatin1Char(' ') +
                        ZlaczTytul(w, QStringLiteral("Tytul_1"), QStringLiteral("Tytul_2"));
        const QDate nadania = w.data(QStringLiteral("DataNadania"));
        // The second date appears when it differs from the booking date. The line is brought to 85
        // characters before that date and to 95 before the amount, so the columns line up with or
        // without it.
        if (nadania != data) linia = DoDlugosci(linia, 85) + DataWydruku(nadania);
        linia = DoDlugosci(linia, 95) + kwotaZWaluta(w.kwota(kKwota));
        const Kwota prowizja = KwotaPola(w, QStringLiteral("KwotaProwizji"));
        if (prowizja > Kwota()) {
            linia += Spacje(2) + FormatujKwote(prowizja, 7);
            // The sum is fed here, so calling this twice for a row would count its commission
            // twice.
            prowizje_ += prowizja;
        }
        d_.drukuj(linia);
        int linie = 1;
        const QString dalej = ZlaczSpacjaPol(w, QStringLiteral("Tytul_3"), QStringLiteral("Tytul_4"));
        if (!dalej.isEmpty()) {
            d_.drukuj(Spacje(12) + dalej);
            ++linie;
        }
        // The sign picks the counterparty: a debit shows the receiver, a credit or a zero amount
        // shows the sender.
        const bool wn = w.kwota(kKwota) < Kwota();
        const QString n = wn ? QStringLiteral("Nazwa_odbiorcy_%1") : QStringLiteral("Nazwa_nadawcy_%1");
        // The receiver's first two lines are joined with a blank and its last two as a
        // title; the sender's the other way round.
        QString nazwa = wn ? ZlaczSpacjaPol(w, n.arg(1), n.arg(2)) : ZlaczTytul(w, n.arg(1), n.arg(2));
        QString ciag = wn ? ZlaczTytul(w, n.arg(3), n.arg(4)) : ZlaczSpacjaPol(w, n.arg(3), n.arg(4));
        d_.drukuj(Spacje(12) + (wn ? QStringLiteral("Rach odb: ") : QStringLiteral("Rach nad: ")) +
                  Rachunek(w, wn ? QStringLiteral("Rachunek_odbiorcy") : QStringLiteral("Rachunek_nadawcy")));
        d_.drukuj(Spacje(12) + (wn ? QStringLiteral("odbiorca: ") : QStringLiteral("nadawca: ")) + nazwa);
        linie += 2;
        if (!ciag.isEmpty()) {
            d_.drukuj(Spacje(12) + ciag);
            ++linie;
        }
        return linie;
    }

    Drukarka& d_;
    const db::Recordset& rachunki_;
    WybranyWyciag wyciag_;
    QString waluta_;
    Kwota prowizje_;
};

} // namespace

void DrukujWyciagStandard(db::Recordset& wyciagi, const db::Recordset& rachunki, const WybranyWyciag& wyciag) {
    // Stays null until the printer is obtained, which tells the handler whether there is a
    // document to drop.
    Drukarka* d = nullptr;
    try {
        Klepsydra();
        d = &drukarka();
        const Globalne& g = G();
        d->ustawCzcionke(g.DomyslnyFont);
        d->ustawRozmiar(g.WielkoscFontu - 0.3);
        if (!ZnajdzWyciag(wyciagi, wyciag.NumerWyciagu, wyciag.RokWyciagu)) {
            MsgBox(QStringLiteral("Brak zapisów"));
            KursorNormalny();
            return;
        }
        // The opening balance is worked out from these two fields of the first row, so a null is
        // refused before anything is printed.
        if (wyciagi.jestNull(kKwota) || wyciagi.jestNull(kSaldo))
            throw Blad(94, QStringLiteral("Nieprawidłowe użycie wartości Null"), kSaldo);
        Standard(*d, rachunki, wyciag).drukuj(wyciagi);
        KursorNormalny();
        // The walk runs past the end when the statement is the last in the history; stepping back
        // leaves the recordset on a row.
        if (wyciagi.Eof() && wyciagi.RecordCount() > 0) wyciagi.MoveLast();
    } catch (...) {
        // The failure is kept first, and one raised while dropping the document is swallowed, so
        // the handler reports the original cause.
        const std::exception_ptr blad = std::current_exception();
        if (d) {
            try {
                d->przerwij();
            } catch (...) {
            }
        }
        KursorNormalny();
        ObslugaBledu(QStringLiteral("Wydruki DrukujWyciagStandard"), blad);
    }
}

} // namespace klient::wyciagi
