/*
 * Draws a transfer form as rows of character cells and prints the current transfer in them.
 * SpakujPrzelew lays the values out in one string of 240 characters, and RysujFormularz maps fixed
 * positions of that string to cells, so the two must agree on every boundary.
 * DrukujFormularzPrzelewu first checks that the amount fits its cells, then packs, draws and
 * handles failures.
 */
#include "printing/FormularzPrzelewu.h"

#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "printing/Tekstowe.h"

namespace klient::wydruki {

namespace {

// Left and top of the first cell, cell width and row height. 27 cells span 7.5 to 7.5 + 27 * 5 =
// 142.5.
constexpr double X0 = 7.5, Y0 = 1.83, Kratka = 5, Wiersz = 8.5;

// Makes the text exactly `kolumna` characters long, cutting what is beyond. The packed string is
// built with running totals, so a long value cannot push later fields out of place.
void dopelnijDo(QString& t, int kolumna) { t = t.size() < kolumna ? t.leftJustified(kolumna) : t.left(kolumna); }

// The account after two blanks when the sort code is not its characters 3-10.
QString rachunek(const db::Recordset& rs, const QString& kolumna, const QString& bank) {
    const QString r = rs.tekst(kolumna);
    // When the sort code opens the account, characters 3-10 normally differ from it, and the two
    // blanks move it to cells 3-10. Without a sort code the account stays as it is.
    const QString kod = Cyfry(rs.value(bank));
    return (!kod.isEmpty() && kod != r.mid(2, 8) ? QStringLiteral("  ") : QString()) + r;
}

// A stroke between two corners: a line where they share x or y, else the rectangle.
void kreska(Drukarka& d, double x1, double y1, double x2, double y2) { d.linia(x1, y1, x2, y2, x1 != x2 && y1 != y2); }

void kratka(Drukarka& d, double x, double y, QChar znak, bool separator) {
    kreska(d, x, y, x + 5, y + 1.5);
    kreska(d, x, y + 7, x + 5, y + 8.5);
    kreska(d, x, y + 1.5, x, y + 7);
    kreska(d, x + 5, y + 1.5, x + 5, y + 7);
    // The ends differ in both x and y, so kreska draws a small rectangle on the right edge of the
    // cell.
    if (separator) kreska(d, x + 4.85, y + 5.5, x + 5.15, y + 7);
    if (znak != QLatin1Char(' ')) {
        d.ustawPozycje(x + 0.8, y + 1.7);
        d.drukuj(QString(znak));
    }
}

// Cells c = od..do_ of row `r` for packed positions from `pozycja` (1-based); the last
// cell has no separator mark.
void rzad(Drukarka& d, const QString& t, int r, int od, int do_, int pozycja) {
    // Row 3 with cells 11-13 and `pozycja` 91 reads t[90] to t[92]. The string must reach that
    // far; RysujFormularz ensures 240 characters.
    for (int c = od; c <= do_; ++c) kratka(d, X0 + Kratka * c, Y0 + Wiersz * r, t[pozycja - 1 + c - od], c != do_);
}

constexpr int MiejscNaKwote = 12;   // cells 94-105 of the form

QString kwotaFormularza(const db::Recordset& rs) {
    return Kwotowo(WartoscKwoty(rs, QStringLiteral("Kwota")), QStringLiteral("########0.00"));
}

} // namespace

// Has to be asked before packing: the cut at 105 would silently drop the last digits of a longer
// amount. 999999999.99 takes exactly 12 characters.
bool KwotaMiesciSieNaFormularzu(const db::Recordset& rs) { return kwotaFormularza(rs).size() <= MiejscNaKwote; }

QString SpakujPrzelew(const db::Recordset& rs) {
    QString t;
    if (!JestPuste(rs.value(QStringLiteral("Nazwa_odbiorcy_1")))) t += rs.tekst(QStringLiteral("Nazwa_odbiorcy_1"));
    for (int i = 2; i <= 4; ++i) {
        const QVariant v = rs.value(QStringLiteral("Nazwa_odbiorcy_%1").arg(i));
        if (JestPuste(v)) continue;
        t = t.trimmed() + v.toString();
    }
    // Positions, counted from 1: recipient 1-54, account 55-88, PP 89-90, currency 91-93, amount
    // 94-105, sender's account 106-132, sender 133-186, title 187-240.
    dopelnijDo(t, 54);
    t += rachunek(rs, QStringLiteral("Rachunek_odbiorcy"), QStringLiteral("Bank_odbiorca"));
    dopelnijDo(t, 88);
    // The currency cells show the transfer's own currency (złoty when it has none).
    const QString waluta = rs.tekst(QStringLiteral("Waluta")).trimmed();
    t += QStringLiteral("PP") + (waluta.isEmpty() ? QStringLiteral("PLN") : waluta).leftJustified(3).left(3);
    t += kwotaFormularza(rs);
    dopelnijDo(t, 105);
    t += rachunek(rs, QStringLiteral("Rachunek_nadawcy"), QStringLiteral("Bank_nadawca"));
    dopelnijDo(t, 132);
    auto linie = [&](const QString& prefiks, int do_) {
        for (int i = 1; i <= 4; ++i) {
            const QVariant v = rs.value(prefiks + QString::number(i));
            // The parts follow each other without a blank between them; empty ones take no room.
            if (!JestPuste(v)) t += v.toString().trimmed();
        }
        dopelnijDo(t, do_);
    };
    linie(QStringLiteral("Nazwa_nadawcy_"), 186);
    linie(QStringLiteral("Tytul_"), 240);
    return t;
}

void RysujFormularz(Drukarka& d, const QString& spakowany) {
    QString t = spakowany.toUpper();
    // Upper case can lengthen a text ("ß" becomes "SS"), so the length is set again and the
    // indexes below stay in range.
    dopelnijDo(t, 240);
    kreska(d, 0, 0, 149.86, 0);
    kreska(d, 0, 0, 0, 105.83);
    kreska(d, 0, 105.83, 149.86, 105.83);
    kreska(d, 149.86, 0, 149.86, 105.83);
    d.ustawCzcionke(G().DomyslnyFont);
    d.ustawRozmiar(14);
    for (int r = 0; r < 3; ++r) rzad(d, t, r, 0, 26, 1 + 27 * r);
    const double y3 = Y0 + Wiersz * 3;
    rzad(d, t, 3, 0, 6, 82);
    kratka(d, 46.5, y3, t[88], false);
    kratka(d, 51.5, y3, t[89], false);
    rzad(d, t, 3, 11, 13, 91);
    // These rectangles fill the gaps between the groups of row 3; the first spans 42.5, where cell
    // 6 ends, to 46.5, where the next cell begins.
    kreska(d, 42.5, 27.33, 46.5, 35.83);
    kreska(d, 56.5, 27.33, 62.5, 35.83);
    kreska(d, 77.5, 27.33, 82.5, 35.83);
    rzad(d, t, 3, 15, 26, 94);
    // Five rows of 27 cells take positions 106 to 240.
    for (int r = 4; r <= 8; ++r) rzad(d, t, r, 0, 26, 106 + 27 * (r - 4));
    // Corner pairs for kreska: those sharing an x or a y come out as lines, the others as
    // rectangles.
    static const double dolne[11][4] = {
        {7.5, 78.33, 75.9, 80.03},    {7.5, 103.73, 75.9, 103.73},  {7.5, 78.33, 7.5, 103.73},
        {75.9, 78.33, 75.9, 103.73},  {75.9, 78.33, 108.6, 88.33},  {108.6, 78.33, 132.3, 80.03},
        {108.6, 103.73, 132.3, 103.73}, {108.6, 78.33, 108.6, 103.73}, {132.3, 78.33, 132.3, 103.73},
        {132.3, 86.63, 142.3, 87.83}, {142.5, 78.33, 142.5, 87.83},
    };
    for (const auto& k : dolne) kreska(d, k[0], k[1], k[2], k[3]);
    d.okrag(120.5, 91.5, 7);
    d.zakonczDokument();
}

void DrukujFormularzPrzelewu(const db::Recordset& przelewy) {
    if (!przelewy.otwarty() || przelewy.Bof() || przelewy.Eof()) return;
    // Checked before the printer is touched, so a refused transfer leaves no started document.
    if (!KwotaMiesciSieNaFormularzu(przelewy)) {
        MsgBox(QStringLiteral("Kwota przelewu nie mieści się na formularzu (najwyżej 12 znaków).\r\n"
                              "Formularz nie zostanie wydrukowany."),
               Przyciski::OK, Ikona::Wykrzyknik);
        return;
    }
    Drukarka& d = drukarka();
    try {
        RysujFormularz(d, SpakujPrzelew(przelewy));
    } catch (...) {
        // Drops the started document before the error is reported.
        d.przerwij();
        ObslugaBledu(QStringLiteral("Wydruki DrukujFormularzPrzelewu"), std::current_exception());
    }
}

} // namespace klient::wydruki
