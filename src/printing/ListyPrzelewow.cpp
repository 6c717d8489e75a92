/*
 * Prints the rows of a transfer recordset as a table of three 35-character cells, a block of lines
 * per row, followed by the count, the sums by currency and the signatures. The two public
 * functions pass a layout flag to drukujListe, which holds the recordset position, discards the
 * document on failure and runs a short-lived Lista. Lista prints the page header and hands
 * DrukujStronami a callback that builds the block from the row the recordset stands on and adds
 * its amount to the totals.
 */
#include "printing/ListyPrzelewow.h"

#include "common/Wydruki.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "printing/Tekstowe.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace klient::wydruki {

namespace {

// These strings are built in the order they are defined, so Wciecie and Kreski must stay above the
// frame and the heading that use them. The frame is 10 + 4 + 3 * 35 = 119 characters long.
const QString Wciecie(10, QLatin1Char(' '));
const QString Kreski(35, QLatin1Char('-'));
const QString RamkaListy = Wciecie + QStringLiteral("+") + Kreski + QStringLiteral("+") + Kreski + QStringLiteral("+") +
                           Kreski + QStringLiteral("+");
const QString NaglowekListy = Wciecie + QStringLiteral(
    "| Przelew                           | Kwota i tytuł przelewu            | Na dobro                          |");

// Looks the currency up in a plain list, so the sums keep the order in which the currencies first
// appear. The pair is bound by reference, otherwise the addition would go to a copy and be lost.
void dodajDoSumy(std::vector<std::pair<QString, Kwota>>& sumy, const QString& waluta, Kwota k) {
    for (auto& [w, suma] : sumy)
        if (w == waluta) {
            suma += k;
            return;
        }
    sumy.emplace_back(waluta, k);
}

// The totals: the count and the sum; amounts of different currencies are never added, so
// a list of several currencies gets one sum per currency, each with its code, one a line.
QStringList liniaSum(int liczba, const std::vector<std::pair<QString, Kwota>>& sumy) {
    const QString poczatek =
        Wciecie + QStringLiteral("Liczba przelewów ") + QString::number(liczba) + QStringLiteral("    suma przelewów:  ");
    const auto kwota = [](Kwota k) { return FormatujWzorcem(k, QStringLiteral("###,###,###,##0.00")); };
    // A single currency prints its sum without a code. For 100 PLN, 50 EUR and 25 PLN the first
    // line carries the count 3 and 125 PLN, the second 50 EUR, indented by the length of the
    // opening text.
    if (sumy.size() <= 1) return {poczatek + kwota(sumy.empty() ? Kwota() : sumy.front().second)};
    QStringList l;
    for (const auto& [waluta, suma] : sumy)
        l << (l.isEmpty() ? poczatek : QString(poczatek.size(), QLatin1Char(' '))) + kwota(suma) + QLatin1Char(' ') + waluta;
    return l;
}

class Lista {
public:
    Lista(db::Recordset& rs, bool zNadawca) : rs_(rs), zNadawca_(zNadawca), g_(G()) {}

    // False when the page header failed (it has reported that itself).
    bool drukuj(const QString& tytul) {
        Drukarka& d = drukarka();
        const bool kolejka = g_.ListaDoWyslania;
        // The limit drops by one where blok() adds a line: 11 in the queue against 10 outside it,
        // where the fourth sender line is printed, and 13 against 12 when OdstepNaWyciagu adds a
        // spacing line. A change to the block's height needs a matching change here.
        const int limit = zNadawca_ ? (kolejka ? 11 : 10) : (g_.OdstepNaWyciagu ? 12 : 13);
        rs_.MoveFirst();
        if (!DrukujNaglowek(10, 119, tytul, zNadawca_ ? g_.WielkoscFontu : 7, false)) return false;
        int liczba = 0;
        std::vector<std::pair<QString, Kwota>> sumy;   // one per currency, in the order they come
        d.drukuj(QString());
        // The heading gets no frame below it because the row callback starts with one; for the
        // same reason the last block is closed by a separate frame after the loop.
        auto glowa = [&] {
            d.drukuj(RamkaListy);
            d.drukuj(NaglowekListy);
        };
        DrukujStronami(rs_, limit, RamkaListy, glowa, [&] {
            d.drukuj(RamkaListy);
            for (const QString& l : blok()) d.drukuj(l);
            // The currency is trimmed so that codes differing only in surrounding blanks share one
            // sum.
            dodajDoSumy(sumy, rs_.tekst(QStringLiteral("Waluta")).trimmed(), rs_.kwota(QStringLiteral("Kwota")));
            ++liczba;
        });
        d.drukuj(RamkaListy);
        for (const QString& l : liniaSum(liczba, sumy)) d.drukuj(l);
        if (!zNadawca_) d.drukuj(QString());
        // Both branches print three lines, so the signatures start at the same distance below the
        // totals.
        if (g_.ListaZrealizowanych) {
            d.drukuj(Wciecie + QStringLiteral("Niniejszy dokument sporządzono na podstawie art. 7 Ustawy Prawo Bankowe "));
            d.drukuj(Wciecie + QStringLiteral("(Dz.U. 2015r. poz.128 -j. t. z póź.zm.)"));
            d.drukuj(Wciecie + QStringLiteral("Nie wymaga podpisu ani stempla."));
        } else {
            for (int i = 0; i < 3; ++i) d.drukuj(QString());
        }
        Podpisy(90);
        d.zakonczDokument();
        return true;
    }

private:
    QVariant v(const QString& k) const { return rs_.value(k); }
    QString komorka(const QString& k) const { return Komorka(v(k)); }
    QString linia(const QString& a, const QString& b, const QString& c) const {
        return Wciecie + QStringLiteral("|") + a + QStringLiteral("|") + b + QStringLiteral("|") + c + QStringLiteral("|");
    }

    QStringList blok() const {
        const bool kolejka = g_.ListaDoWyslania;
        const QDate data = rs_.data(zNadawca_ && !kolejka ? QStringLiteral("Data_dotarcia") : QStringLiteral("Data_wyslania"));
        // The first cell ends at column 46, which is the indent of 10, the bar and 35 characters.
        // The date label starts at column 23; with 6 characters of label and 10 of date the text
        // reaches 39 and the rest is filled.
        QString pierwsza = Dopelnione(Wciecie + QStringLiteral("| ") + Cyfry(v(QStringLiteral("Numer_przelewu"))), 23);
        pierwsza = Dopelnione(pierwsza + QStringLiteral("Data: ") + Datowo(data, QStringLiteral("yyyy-MM-dd")), 46);
        QString kwota = QStringLiteral("|") + Kwotowo(WartoscKwoty(rs_, QStringLiteral("Kwota")), QStringLiteral("### ### ### ##0.00")) +
                        QStringLiteral(" ") + rs_.tekst(QStringLiteral("Waluta"));
        if (zNadawca_) kwota += QStringLiteral("  Aut: ") + rs_.tekst(QStringLiteral("Autoryzacje"));
        // The second cell brings its own bar at column 46 and ends at 82 = 46 + 1 + 35. The sender
        // layout puts the recipient's account here and the names in the lines below; the plain
        // layout starts the name here and goes on with parts 2 to 4.
        pierwsza = Dopelnione(pierwsza + kwota, 82) + QStringLiteral("|") +
                   komorka(zNadawca_ ? QStringLiteral("Rachunek_odbiorcy") : QStringLiteral("Nazwa_odbiorcy_1")) +
                   QStringLiteral("|");
        QStringList l{pierwsza};
        auto t = [&](int i) { return komorka(QStringLiteral("Tytul_%1").arg(i)); };
        auto odb = [&](int i) { return komorka(QStringLiteral("Nazwa_odbiorcy_%1").arg(i)); };
        if (!zNadawca_) {
            l << linia(Komorka(QStringLiteral("Z konta:")), t(1), odb(2));
            l << linia(komorka(QStringLiteral("Rachunek_nadawcy")), t(2), odb(3));
            l << linia(Komorka(QStringLiteral("Na konto:")), t(3), odb(4));
            l << linia(komorka(QStringLiteral("Rachunek_odbiorcy")), t(4),
                       Komorka(QStringLiteral("Autoryzacja: ") + rs_.tekst(QStringLiteral("Autoryzacje"))));
            if (g_.OdstepNaWyciagu) l << Wciecie + QStringLiteral("|") + QString(105, QLatin1Char(' ')) + QStringLiteral("|");
            return l;
        }
        auto nad = [&](int i) { return komorka(QStringLiteral("Nazwa_nadawcy_%1").arg(i)); };
        l << linia(komorka(QStringLiteral("Rachunek_nadawcy")), t(1), odb(1));
        l << linia(nad(1), t(2), odb(2));
        l << linia(nad(2), t(3), odb(3));
        l << linia(nad(3), t(4), odb(4));
        if (!kolejka) l << linia(nad(4), Komorka(notaKsiegowania()), Komorka(QString()));
        return l;
    }

    QString notaKsiegowania() const {
        const QVariant statut = v(QStringLiteral("Statut"));
        // The null test has to stand apart from the comparison, since a null converts to 0 and
        // would pass for status 0. Without a note the cell stays blank.
        if (statut.isNull() || statut.toLongLong() != 0 || rs_.liczba(QStringLiteral("Numer_transmisji")) <= 0 ||
            rs_.liczba(QStringLiteral("Numer_transmisji_2")) <= 0)
            return QString();
        return QStringLiteral("         (księg. ") + Datowo(rs_.data(QStringLiteral("Data_wyslania")), QStringLiteral("yyyy-MM-dd")) +
               QStringLiteral(")");
    }

    db::Recordset& rs_;
    const bool zNadawca_;
    const Globalne& g_;
};

// The position guard is created before Lista moves to the first row and is destroyed on leaving
// the try block, also when an exception passes. A false result only discards the document, because
// the page header has already reported its failure.
void drukujListe(db::Recordset& rs, const QString& tytul, bool zNadawca) {
    if (!rs.otwarty() || rs.Eof()) return;
    Drukarka& d = drukarka();
    try {
        PozycjaWydruku pozycja(rs);
        if (!Lista(rs, zNadawca).drukuj(tytul)) d.przerwij();
    } catch (...) {
        d.przerwij();
        ObslugaBledu(QStringLiteral("Wydruki DrukujListePrzelewow"), std::current_exception());
    }
}

} // namespace

void DrukujListePrzelewow(db::Recordset& przelewy, const QString& tytul) { drukujListe(przelewy, tytul, false); }
void DrukujListePrzelewowZNadawca(db::Recordset& przelewy, const QString& tytul) { drukujListe(przelewy, tytul, true); }

} // namespace klient::wydruki
