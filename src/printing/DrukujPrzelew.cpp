/*
 * Builds the text of a transfer order and sends it to the printer line by line. A Polecenie object
 * reads the current row of the set and collects the lines in `wynik_`; d() doubles a line for the
 * two copies. The value of Statut decides whether oczekujacy() or zrealizowany() writes the lower
 * half. DrukujPrzelew fetches the lines of one or two orders and closes them as one document.
 */
#include "printing/DrukujPrzelew.h"

#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "printing/Tekstowe.h"

namespace klient::wydruki {

namespace {

const QString Spacja = QStringLiteral(" ");
// 73 characters, with the corners in columns 1, 37 and 73. The framed lines keep their bars in the
// same columns, which leaves 35 characters for a cell.
const QString Ramka = QStringLiteral("+-----------------------------------+-----------------------------------+");

QString blanki(int n) { return QString(n, QLatin1Char(' ')); }

// A line of one copy twice: the right copy always starts in column 77.
QString podwojna(const QString& l) { return Dopelnione(l, 76) + l; }

class Polecenie {
public:
    // Only the exact text "AC" selects copies A and C; an empty `para` gives B and D.
    Polecenie(const db::Recordset& rs, const QString& para) : rs_(rs), ac_(para == QLatin1String("AC")) {}

    // Appends to `wynik_` without clearing it, so an object is good for one call; LiniePolecenia
    // makes a new one each time.
    QStringList linie() {
        for (int i = 0; i < 3; ++i) pusta();
        const QString numer = Cyfry(v("Numer_przelewu"));
        d(QStringLiteral(" DUPLIKAT DOKUMENTU ELEKTRONICZNEGO ") + blanki(20) +
          (rs_.flaga(QStringLiteral("Elixir")) ? QStringLiteral("E") : QStringLiteral("S")) + blanki(10) + numer);
        pusta();
        pusta();
        d(QStringLiteral("+---+"));
        const QString op = Cyfry(v("Operator"));
        auto naglowek = [&](QChar litera) {
            return QStringLiteral("| %1 | POLECENIE PRZELEWU                  Operator:").arg(litera) + op;
        };
        // The halves differ in the letter of the copy, so this line cannot go through d(). It
        // repeats the padding to 76 to keep the right copy in its column.
        wynik_ << Dopelnione(naglowek(QLatin1Char(ac_ ? 'A' : 'B')), 76) + naglowek(QLatin1Char(ac_ ? 'C' : 'D'));
        d(QStringLiteral("+---+-------------------------------+-----------------------------------+"));
        d(QStringLiteral("| W ciężar rachunku                 | Na dobro rachunku                 |"));
        d(Ramka);
        for (int i = 1; i <= 4; ++i)
            dwieKomorki(QStringLiteral("Nazwa_nadawcy_%1").arg(i), QStringLiteral("Nazwa_odbiorcy_%1").arg(i));
        d(Ramka);
        d(QStringLiteral("|w banku: ") + Cyfry(v("Bank_nadawca"), false) + blanki(18) + QStringLiteral("|w banku: ") +
          Cyfry(v("Bank_odbiorca"), false) + blanki(18) + QStringLiteral("|"));
        dwieKomorki(QStringLiteral("Bank_1"), QStringLiteral("Bank_2"));
        d(Ramka);
        d(QStringLiteral("|numer rachunku:                    |numer rachunku:                    |"));
        dwieKomorki(QStringLiteral("Rachunek_nadawcy"), QStringLiteral("Rachunek_odbiorcy"));
        d(Ramka);
        // Null and 0 both give the completed order; another number gives the one with room for a
        // stamp and signatures.
        const QVariant statut = v("Statut");
        if (!statut.isNull() && statut.toLongLong() != 0) oczekujacy();
        else zrealizowany();
        return wynik_;
    }

private:
    QVariant v(const char* kolumna) const { return rs_.value(QString::fromLatin1(kolumna)); }
    QString komorka(const QString& kolumna) const { return Komorka(rs_.value(kolumna)); }
    void d(const QString& l) { wynik_ << podwojna(l); }
    void pusta() { wynik_ << Spacja; }
    void dwieKomorki(const QString& a, const QString& b) {
        d(QStringLiteral("|") + komorka(a) + QStringLiteral("|") + komorka(b) + QStringLiteral("|"));
    }
    QDate dotarcie() const { return rs_.data(QStringLiteral("Data_dotarcia")); }

    // Padding to 36 puts the middle bar in column 37, and padding to 72 puts the closing one in
    // column 73, under the corners of Ramka. `poczatek` brings the left edge: a bar in the framed
    // layout, a blank in the open one.
    QString liniaKwoty(const QString& poczatek) const {
        const QString lewa = Dopelnione(poczatek + Datowo(dotarcie(), QStringLiteral("yyyy-MM-dd")), 36);
        return Dopelnione(lewa + QStringLiteral("|Kwota: ") + Kwotowo(WartoscKwoty(rs_, QStringLiteral("Kwota")), QStringLiteral("### ### ### ##0.00")) +
                              Spacja + rs_.tekst(QStringLiteral("Waluta")), 72) + QStringLiteral("|");
    }

    void tytuly(const QString& bok) {
        // Two passes, i = 1 and i = 3, put titles 1 and 2 on one line and 3 and 4 on the next.
        // With a blank as `bok` the right side is left off.
        for (int i = 1; i <= 3; i += 2)
            d(bok + komorka(QStringLiteral("Tytul_%1").arg(i)) + Spacja + komorka(QStringLiteral("Tytul_%1").arg(i + 1)) +
              (bok == Spacja ? QString() : bok));
    }

    void oczekujacy() {
        d(liniaKwoty(QStringLiteral(" Data: ")));
        // Closes only the amount cell: 36 blanks and 37 characters end in column 73. The date on
        // the left has no frame in this layout.
        d(blanki(36) + QStringLiteral("+-----------------------------------+"));
        d(QStringLiteral(" Tytułem:"));
        tytuly(Spacja);
        for (int i = 0; i < 10; ++i) pusta();
        d(blanki(27) + QStringLiteral("|_                  _|   ....................."));
        d(blanki(28) + QStringLiteral("    stempel banku         (pieczęć i podpisy)"));
    }

    void zrealizowany() {
        d(liniaKwoty(QStringLiteral("|Data: ")));
        d(Ramka);
        d(QStringLiteral("|Tytułem:                                                               |"));
        tytuly(QStringLiteral("|"));
        d(Ramka);
        d(QStringLiteral("|DOKUMENT JEST WYDRUKIEM            |                                   |"));
        d(QStringLiteral("|KOMPUTEROWYM, NIE WYMAGAJĄCYM      |                                   |"));
        d(QStringLiteral("|ODRĘCZNEGO PODPISU I PIECZĘCI      |                                   |"));
        d(QStringLiteral("|ZLECENIODAWCY                      |                                   |"));
        const QString ref = QStringLiteral("|TQ/") + Cyfry(v("Klient")) + QStringLiteral("/") + Cyfry(v("Operator")) +
                            QStringLiteral("/") + Datowo(dotarcie(), QStringLiteral("yyMMdd")) + QStringLiteral("/") +
                            rs_.tekst(QStringLiteral("Autoryzacje"));
        // The inner padding ends the reference at column 36 and the outer one ends the completion
        // time at column 72, so both bars meet the frame.
        d(Dopelnione(Dopelnione(ref, 36) + QStringLiteral("|Zrealizowane ") +
                         Datowo(dotarcie(), QStringLiteral("yyyy-MM-dd ")) + rs_.tekst(QStringLiteral("Czas")), 72) +
          QStringLiteral("|"));
        d(Ramka);
    }

    // Held by reference and not owned: the set has to outlive the object and stay on the same row
    // while linie() runs.
    const db::Recordset& rs_;
    const bool ac_;
    QStringList wynik_;
};

} // namespace

QStringList LiniePolecenia(const db::Recordset& przelewy, const QString& para) {
    return Polecenie(przelewy, para).linie();
}

void DrukujPrzelew(db::Recordset& przelewy, const QString& kopie) {
    if (!przelewy.otwarty() || przelewy.Bof() || przelewy.Eof()) return;
    Drukarka& d = drukarka();
    try {
        // Created before the first line is read and kept until the try block ends, so it spans
        // both orders.
        PozycjaWydruku pozycja(przelewy);
        const Globalne& g = G();
        d.ustawCzcionke(g.DomyslnyFont);
        // The layout counts characters, so the columns line up only in a fixed-pitch font.
        d.ustawRozmiar(g.WielkoscFontu - 2);
        for (const QString& l : LiniePolecenia(przelewy, kopie.left(2))) d.drukuj(l);
        PrzetworzZdarzenia();
        // With "ACBD" the first order holds copies A and C, the second B and D. The second is read
        // from the set again after PrzetworzZdarzenia, so the current row must still be the same
        // one.
        if (kopie.size() > 2)
            for (const QString& l : LiniePolecenia(przelewy, kopie.mid(2, 2))) d.drukuj(l);
        // Called once after both orders, which keeps them in one document.
        d.zakonczDokument();
    } catch (...) {
        d.przerwij();
        ObslugaBledu(QStringLiteral("Wydruki.DrukujPrzelew"), std::current_exception());
    }
}

} // namespace klient::wydruki
