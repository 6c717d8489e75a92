/*
 * Lays out currency orders as fixed-width text and sends it line by line to the shared printer
 * object. Both printouts first print a header, which can refuse, and then run their body inside
 * dokument, which closes the document or abandons it on an exception. The frames line up only
 * because each line is assembled to the same width as its ruler: 77 characters for the form, 109
 * for the list. Changing a cell width or a literal therefore means recounting the whole line.
 */
#include "orders/ZlecenieDewizoweWydruk.h"

#include "common/Wydruki.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"

#include <QCoreApplication>

namespace klient::zlecenia {

namespace {

constexpr int Komorka = 35;

QString komorka(const QVariant& v) {
    // Dopelnij gets a local copy, so the caller's value stays untouched whatever is done to the
    // argument.
    QVariant w = v;
    return Dopelnij(w, Komorka);
}
QString komorka(const db::Recordset& rs, const QString& kolumna) { return komorka(rs.value(kolumna)); }

// leftJustified pads but does not cut: a text longer than the width comes out whole and pushes the
// frame to the right.
QString pas(const QString& t, int szerokosc) { return t.leftJustified(szerokosc, QLatin1Char(' ')); }

// A line of two framed boxes.
QString dwieRamki(const QString& lewa, const QString& prawa) {
    // 2 + 35 + 3 + 35 + 2 = 77 characters, the width of the ruler F.
    return QStringLiteral("| ") + pas(lewa, Komorka) + QStringLiteral(" | ") + pas(prawa, Komorka) + QStringLiteral(" |");
}

// Each run of 37 dashes spans a cell of 35 and the blank on either side of it; with the three plus
// signs that makes 77.
const QString F = QStringLiteral("+") + QString(37, QLatin1Char('-')) + QStringLiteral("+") + QString(37, QLatin1Char('-')) +
                  QStringLiteral("+");
const QString R = QString(37, QLatin1Char('-'));

QString wybor(bool beneficjent) {
    // The first opening bracket is missing here because the caller's label already ends with it.
    return beneficjent ? QStringLiteral("X] beneficjent     [ ] zleceniodawca ")
                       : QStringLiteral(" ] beneficjent     [X] zleceniodawca ");
}

QString trybRealizacji(const db::Recordset& rs) {
    // Null becomes -1 and so prints as "normalna", as does any value other than 3 and 4, for
    // instance the 0 that ZapiszZlecenie stores for an unknown mode.
    const qint64 t = rs.jestNull(QStringLiteral("TypPlatnosci")) ? -1 : rs.liczba(QStringLiteral("TypPlatnosci"));
    return QString(18, QLatin1Char(' ')) +
           (t == 4 ? QStringLiteral("dziś") : t == 3 ? QStringLiteral("jutro") : QStringLiteral("normalna"));
}

// Ends the document, or abandons it when the body fails.
template <typename F_>
void dokument(F_&& tresc) {
    try {
        tresc();
    } catch (...) {
        // A second failure while abandoning the document is swallowed so that the rethrow below
        // still passes on the original one.
        try {
            drukarka().przerwij();
        } catch (...) {
        }
        throw;
    }
    // Stands outside the try, so a failure in closing the document goes straight to the caller
    // without an attempt to abandon it.
    drukarka().zakonczDokument();
}

} // namespace

void DrukujZlecenieZagraniczne(const db::Recordset& rs) {
    if (!rs.otwarty() || rs.Bof() || rs.Eof()) return;
    const Globalne& g = G();
    // When the header refuses, no body is printed and dokument is not entered, so there is nothing
    // to close or abandon here.
    if (!DrukujNaglowek(0, 77, QStringLiteral("Zlecenie polecenia wypłaty za granicę "), g.WielkoscFontu + 2, false)) return;
    dokument([&] {
        Drukarka& d = drukarka();
        const QString bank2 = rs.tekst(QStringLiteral("Nazwa_bank_ot_2"));
        d.drukuj(F);
        // With a three-letter currency and an amount that fits its 18 places, the left part takes
        // 9 + 18 + 1 + 3 + 7 = 38 characters. The middle bar then falls in column 39, under the
        // plus sign of the ruler. The value date is left blank on the form.
        d.drukuj(QStringLiteral("| Kwota: ") + FormatujKwote(rs.kwota(QStringLiteral("Kwota")), 18) + QLatin1Char(' ') +
                 rs.tekst(QStringLiteral("Waluta")) + QStringLiteral("       |  Data waluty:                       |"));
        d.drukuj(F);
        d.drukuj(dwieRamki(QStringLiteral("Zleceniodawca płatności:"), QStringLiteral("Beneficjent:")));
        for (int i = 1; i <= 4; ++i)
            d.drukuj(QStringLiteral("| ") + komorka(rs, QStringLiteral("Nazwa_nadawcy_%1").arg(i)) + QStringLiteral(" | ") +
                     komorka(rs, QStringLiteral("Nazwa_odbiorcy_%1").arg(i)) + QStringLiteral(" |"));
        d.drukuj(F);
        d.drukuj(dwieRamki(QStringLiteral("Szczegóły płatności:"), QStringLiteral("Kraj beneficjenta:")));
        d.drukuj(QStringLiteral("| ") + komorka(rs, QStringLiteral("Szczegoly_platnosci_1")) + QStringLiteral(" | ") +
                 komorka(rs, QStringLiteral("Kraj")) + QStringLiteral(" |"));
        // From here the two columns close their boxes at different heights: the right one gets a
        // rule under the country while the left one still prints payment details. The sum stays 2
        // + 35 + 2 + 37 + 1 = 77.
        d.drukuj(QStringLiteral("| ") + komorka(rs, QStringLiteral("Szczegoly_platnosci_2")) + QStringLiteral(" |") + R +
                 QStringLiteral("|"));
        d.drukuj(QStringLiteral("| ") + komorka(rs, QStringLiteral("Szczegoly_platnosci_3")) + QStringLiteral(" | ") +
                 pas(QStringLiteral(" Źrodło finansowania:"), 36) + QStringLiteral("|"));
        d.drukuj(QStringLiteral("|") + R + QStringLiteral("| ") + komorka(rs, QStringLiteral("Zrodla_finansowania_1")) +
                 QStringLiteral(" |"));
        d.drukuj(QStringLiteral("| ") + pas(QStringLiteral("Obciążyć rachunek:"), Komorka) + QStringLiteral(" | ") +
                 komorka(rs, QStringLiteral("Zrodla_finansowania_2")) + QStringLiteral(" |"));
        d.drukuj(QStringLiteral("| ") + komorka(rs, QStringLiteral("Rachunek_nadawcy")) + QStringLiteral(" |") + R +
                 QStringLiteral("|"));
        d.drukuj(QStringLiteral("|") + R + QStringLiteral("|") + pas(QStringLiteral("Wypłata w banku:"), 37) +
                 QStringLiteral("|"));
        d.drukuj(QStringLiteral("| ") + pas(QStringLiteral("Prosimy płacić:"), Komorka) + QStringLiteral(" | ") +
                 komorka(rs, QStringLiteral("Nazwa_bank_ot_1")) + QStringLiteral(" |"));
        // The bank's name and address are one long text cut into three cells, starting at 0, 35
        // and 70. A text of 50 characters fills the first, puts 15 in the second and leaves the
        // third blank; anything past 105 is not printed.
        d.drukuj(QStringLiteral("| ") + pas(trybRealizacji(rs), Komorka) + QStringLiteral(" | ") + komorka(bank2.mid(0, 35)) +
                 QStringLiteral(" |"));
        // The first 40 characters of an empty pair of boxes are the left box and the opening of
        // the right one, so a 35-character cell and the closing bar complete the 77.
        d.drukuj(dwieRamki(QString(), QString()).left(40) + komorka(bank2.mid(35, 35)) + QStringLiteral(" |"));
        d.drukuj(dwieRamki(QString(), QString()).left(40) + komorka(bank2.mid(70, 35)) + QStringLiteral(" |"));
        const QString puste = QStringLiteral("|") + QString(37, QLatin1Char(' '));
        d.drukuj(puste + QStringLiteral("|") + pas(QStringLiteral("Numer rachunku:"), 37) + QStringLiteral("|"));
        d.drukuj(puste + QStringLiteral("| ") + komorka(rs, QStringLiteral("Rachunek_odbiorcy")) + QStringLiteral(" |"));
        d.drukuj(F);
        // A true flag ticks the beneficiary. For shared costs the flags are false and true, so
        // this line ticks the client and the next one the beneficiary.
        d.drukuj(QStringLiteral("Koszty i prowizje pokrywa:     [") + wybor(rs.flaga(QStringLiteral("Koszty_krajowe_bene"))));
        d.drukuj(QStringLiteral("Koszty i prowizje banku zagr.: [") + wybor(rs.flaga(QStringLiteral("Koszty_zagraniczne_bene"))));
        d.drukuj(QString());
        d.drukuj(QStringLiteral("Uwagi:"));
        for (int i = 1; i <= 5; ++i) d.drukuj(QString(7, QLatin1Char(' ')) + komorka(rs, QStringLiteral("Tekst_%1").arg(i)));
        d.drukuj(rs.tekst(QStringLiteral("Opis")));
        d.drukuj(QStringLiteral("DOKUMENT JEST WYDRUKIEM"));
        d.drukuj(QStringLiteral("KOMPUTEROWYM, NIE WYMAGAJĄCYM"));
        d.drukuj(QStringLiteral("ODRĘCZNEGO PODPISU I PIECZĘCI") + QString(25, QLatin1Char(' ')) + QString(22, QLatin1Char('.')));
        d.drukuj(QStringLiteral("ZLECENIODAWCY") + QString(48, QLatin1Char(' ')) + QStringLiteral("Sporządził"));
    });
}

namespace {

const QString FL = [] {
    QString t = QStringLiteral("+");
    // Three cells of 35, each followed by a plus sign, after the leading one: 1 + 3 * 36 = 109,
    // the width given to the list's header. The plus signs stand in columns 1, 37, 73 and 109.
    for (int i = 0; i < 3; ++i) t += QString(Komorka, QLatin1Char('-')) + QLatin1Char('+');
    return t;
}();
const QString HL = QStringLiteral("|") + pas(QStringLiteral(" Zlecenie"), Komorka) + QStringLiteral("|") +
                   pas(QStringLiteral(" Kwota i tytuł zlecenia"), Komorka) + QStringLiteral("|") +
                   pas(QStringLiteral(" Na dobro"), Komorka) + QStringLiteral("|");

QString trzyKomorki(const QVariant& a, const QVariant& b, const QVariant& c) {
    return QStringLiteral("|") + komorka(a) + QStringLiteral("|") + komorka(b) + QStringLiteral("|") + komorka(c) +
           QStringLiteral("|");
}

void drukujPozycje(Drukarka& d, const db::Recordset& rs) {
    // This line is padded to absolute columns instead of being built from cells: the date label
    // starts after 13 characters, the first bar follows 36 and the second follows 72, which
    // matches the plus signs of FL. A missing date or amount just leaves blanks, and the bars stay
    // in place.
    QString l = pas(QStringLiteral("| ") + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))), 13) +
                QStringLiteral("Data: ");
    const QDate data = rs.data(QStringLiteral("Data_wyslania"));
    if (data.isValid()) l += data.toString(QStringLiteral("yyyy-MM-dd"));
    l = pas(l, 36) + QLatin1Char('|');
    if (!rs.jestNull(QStringLiteral("Kwota")))
        l += FormatujWzorcem(rs.kwota(QStringLiteral("Kwota")), QStringLiteral("### ### ### ##0.00"));
    l = pas(l + QLatin1Char(' ') + rs.tekst(QStringLiteral("Waluta")), 72);
    d.drukuj(l + QLatin1Char('|') + komorka(rs, QStringLiteral("Nazwa_odbiorcy_1")) + QLatin1Char('|'));
    d.drukuj(trzyKomorki(QStringLiteral("Z konta:"), rs.value(QStringLiteral("Szczegoly_platnosci_1")),
                         rs.value(QStringLiteral("Nazwa_odbiorcy_2"))));
    d.drukuj(trzyKomorki(rs.value(QStringLiteral("Rachunek_nadawcy")), rs.value(QStringLiteral("Szczegoly_platnosci_2")),
                         rs.value(QStringLiteral("Nazwa_odbiorcy_3"))));
    d.drukuj(trzyKomorki(QStringLiteral("Na konto:"), rs.value(QStringLiteral("Szczegoly_platnosci_3")),
                         rs.value(QStringLiteral("Nazwa_odbiorcy_4"))));
    d.drukuj(trzyKomorki(rs.value(QStringLiteral("Rachunek_odbiorcy")), rs.value(QStringLiteral("Nazwa_bank_ot_1")),
                         QStringLiteral("Autoryzacja: ") + rs.tekst(QStringLiteral("Autoryzacje"))));
}

} // namespace

void DrukujListeZlecen(db::Recordset& rs, const QString& tytul) {
    if (!rs.otwarty()) return;
    const KlepsydraWZakresie klepsydra;
    // Created before MoveFirst so that it notes the row the user was on; as a scoped object it
    // also covers the early return and an exception.
    const db::PowrotDoWiersza powrot(rs);
    rs.MoveFirst();
    if (!DrukujNaglowek(0, 109, tytul, G().WielkoscFontu, false)) return;
    dokument([&] {
        Drukarka& d = drukarka();
        d.drukuj(QString());
        int strona = 1, naStronie = 0, ile = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Lets pending events run between orders during a long printout. Their handlers
            // therefore execute while rs stands in the middle of the list.
            QCoreApplication::processEvents();
            // Tested before an order is printed, so a page break comes only when a thirteenth
            // order really follows. Twelve orders stay on one page, and 25 take three pages of 12,
            // 12 and 1. The page number is printed only at the foot of pages closed here.
            if (naStronie > 11) {
                d.drukuj(FL);
                for (int i = 0; i < 3; ++i) d.drukuj(QString());
                d.drukuj(QStringLiteral("Strona: ") + QString::number(strona));
                d.nowaStrona();
                ++strona;
                naStronie = 0;
            }
            if (naStronie == 0) {
                d.drukuj(FL);
                d.drukuj(HL);
            }
            ++naStronie;
            // The ruler goes above each order, which also separates the first one from the column
            // titles; the last order gets its closing ruler after the loop.
            d.drukuj(FL);
            drukujPozycje(d, rs);
            ++ile;
        }
        d.drukuj(FL);
        d.drukuj(QStringLiteral("Liczba zleceń: ") + QString::number(ile));
        for (int i = 0; i < 3; ++i) d.drukuj(QString());
        d.drukuj(QString(70, QLatin1Char(' ')) + QString(21, QLatin1Char('.')));
        d.drukuj(QString(70, QLatin1Char(' ')) + QStringLiteral("      Sporządził"));
    });
}

} // namespace klient::zlecenia
