/*
 * Holds the letter templates as constant tables and turns one of them into text. PozycjeSzablonow
 * links each menu item to a Szablon value, linie finds the table for that value, and TekstSzablonu
 * walks through it, joining line ends, fixed text and, where an entry asks for it, the date or the
 * customer number. A new template therefore needs its enum value, its table, a case in linie and a
 * menu entry. The tables are only read, and no call depends on an earlier one.
 */
#include "mail/Szablony.h"

#include "common/base/Formatowanie.h"

#include <cmath>
#include <span>

namespace klient::poczta {

namespace {

// What follows the fixed text of a line.
enum class Dopisek { Nic, DataKrotka, DataISO, NumerKlienta };

// One line of a block. Its line ends stand before the text, so those of the first entry also part
// the block from what the mail already holds: 1 starts a new line, 2 leaves an empty line above as
// well. The text must end with a zero character, as a u"" literal does, because its length is not
// kept.
struct Linia {
    int konce;             // CR LF pairs before the line
    const char16_t* tekst;
    Dopisek dopisek;
};

// Only the closing line is completed by the program: on 2 January 2024 it ends in "dnia
// 2024-01-02". The account numbers and amounts stay open, since nothing but the date and the
// customer number reaches TekstSzablonu.
const Linia Lokata[] = {
    {2, u"Zlecenie założenia lokaty terminiowej", Dopisek::Nic},
    {2, u"Numer umowy o lokatę terminową: ", Dopisek::Nic},
    {1, u"Nazwa i adres posiadacza rachunku: ", Dopisek::Nic},
    {1, u"Numer rachunku lokaty terminowej: ", Dopisek::Nic},
    {2, u"DEKLARACJA Nr: ", Dopisek::Nic},
    {1, u"1.Deklarujemy lokatę terminową w kwocie zł ", Dopisek::Nic},
    {1, u"  (słownie złotych) .....", Dopisek::Nic},
    {1, u"  na okres  .....  miesięcy", Dopisek::Nic},
    {2, u"2.Wyżej wymienioną kwotę:", Dopisek::Nic},
    {1, u"  - prosimy przekazać z naszego rachunku Nr ", Dopisek::Nic},
    {1, u"  - wniesiemy przelewem z r-ku Nr", Dopisek::Nic},
    {1, u"  - wniesiemy gotówką ", Dopisek::Nic},
    {2, u"3.Odsetki po upływie okresu umownego prosimy:", Dopisek::Nic},
    {1, u"  - przekazać na rachunek bankowy Nr ", Dopisek::Nic},
    {1, u"  - dopisać do kwoty lokaty", Dopisek::Nic},
    {1, u"  - wypłacić w gotówce", Dopisek::Nic},
    {2, u"............... dnia ", Dopisek::DataKrotka},
};
// The one table that uses the customer number. The date is added to the end of the second entry,
// and the leading blanks of the third set its caption under that line, so the two entries have to
// be changed together.
const Linia Lokata2[] = {
    {2, u"Potwierdzenie transakcji", Dopisek::Nic},
    {2, u"Zawartej w dniu ...............            ............... ", Dopisek::DataISO},
    {1, u"                                           /miejscowość/rok/miesiąc/dzień/", Dopisek::Nic},
    {1, u"Klient ", Dopisek::NumerKlienta},
    {1, u"Termin transakcji ..................", Dopisek::Nic},
    {2, u"POTWIERDZAMY ZAWARCIE TRANSAKCJI LOKATY TERMINOWEJ", Dopisek::Nic},
    {2, u"KWOTA ................................ WALUTA ...................", Dopisek::Nic},
    {1, u"(słownie: .....)", Dopisek::Nic},
    {2, u"Data rozpoczęcia okresu zadeklarowania ................", Dopisek::Nic},
    {1, u"Data zapadalności .....................", Dopisek::Nic},
    {1, u"Stawka ............ % p.a.", Dopisek::Nic},
    {2, u"Transakcja zawarta przez Telvano", Dopisek::Nic},
    {1, u"Ww. środki prosimy pobrać z rachunku nr ..............................", Dopisek::Nic},
    {1, u"w  ....................", Dopisek::Nic},
    {2, u"Po zakończeniu okresu zadeklarowania lokaty terminowej środki pieniężne", Dopisek::Nic},
    {1, u"powiększone o naliczone odsetki prosimy przekazać na rachunek ", Dopisek::Nic},
    {1, u"nr ...................................... ", Dopisek::Nic},
    {1, u"w .....................", Dopisek::Nic},
};
// The date goes after the blank that ends the last entry; that blank is part of the literal, as
// nothing is put between the text and what follows it.
const Linia LikwidacjaLokaty[] = {
    {2, u"Zlecenie przedterminowej likwidacji lokaty terminowej", Dopisek::Nic},
    {1, u"Nazwa i adres posiadacza rachunku:", Dopisek::Nic},
    {1, u"Numer rachunku lokaty terminowej:", Dopisek::Nic},
    {2, u"Zlecenie nr:", Dopisek::Nic},
    {1, u"1.  Kwota lokaty…………….zł    (słownie złotych)………………………..", Dopisek::Nic},
    {1, u"Na okres ………….miesięcy", Dopisek::Nic},
    {1, u"2.  Wyżej  wymienioną  kwotę prosimy przekazać na nasz  rachunek nr:", Dopisek::Nic},
    {1, u"3.  Naliczone odsetki  prosimy przekazać na nasz  rachunek nr:", Dopisek::Nic},
    {2, u"              dnia ", Dopisek::DataKrotka},
};
// Two days occur here: the one the cash is wanted for is left open, and the one at the bottom is
// filled with the date handed in.
const Linia Gotowka[] = {
    {2, u"Zgłoszenie zapotrzebowania na gotówkę", Dopisek::Nic},
    {2, u"Nr klienta: ", Dopisek::Nic},
    {1, u"Nazwa i adres posiadacza rachunku: ", Dopisek::Nic},
    {2, u"Zamawiamy na dzień ", Dopisek::Nic},
    {1, u" gotówkę w kwocie           tysięcy złotych", Dopisek::Nic},
    {2, u"              dnia ", Dopisek::DataKrotka},
};
// No entry asks for an addition, so the block is the same whatever date and number are passed, and
// the date at the bottom is left to be typed. The row of hyphens sets the form off from the text
// above it.
const Linia Zastrzezenie[] = {
    {2, u"----------------------------------------------", Dopisek::Nic},
    {1, u"Zastrzeżenie książeczki czekowej", Dopisek::Nic},
    {2, u"Nazwa i adres posiadacza rachunku: ...............................", Dopisek::Nic},
    {1, u"..................................................................", Dopisek::Nic},
    {1, u"Zawiadamiamy o (ZGUBIENIU/KRADZIEŻY)", Dopisek::Nic},
    {1, u" ........ sztuk blankietów czekowych seria .......................", Dopisek::Nic},
    {1, u"o numerach .......................................................", Dopisek::Nic},
    {1, u"Miejsce, data i inne okolicznožci utraty blankietów czekowych:", Dopisek::Nic},
    {1, u"..................................................................", Dopisek::Nic},
    {1, u"..................................................................", Dopisek::Nic},
    {1, u"..................................................................", Dopisek::Nic},
    {2, u".................... dnia ................... ", Dopisek::Nic},
};
// Fixed text throughout, the date included. The program does not choose between the two kinds of
// cheque in brackets: both words go into the mail as they stand.
const Linia Czeki[] = {
    {2, u"----------------------------------------------", Dopisek::Nic},
    {1, u"Zapotrzebowanie na książeczkę czekową", Dopisek::Nic},
    {1, u"Nazwa i adres posiadacza rachunku: .....................................", Dopisek::Nic},
    {1, u"........................................................................", Dopisek::Nic},
    {1, u"Numer rachunku: ........................................................", Dopisek::Nic},
    {1, u"Prosimy o przygotowanie ...... blankietów czekowych", Dopisek::Nic},
    {1, u"(ROZRACHUNKOWYCH/CZEKOWYCH) do wyżej wymienionego rachunku", Dopisek::Nic},
    {1, u"Blankiety prosimy wydać naszemu pracownikowi", Dopisek::Nic},
    {1, u"Panu(Pani) .............................................................", Dopisek::Nic},
    {1, u"ligitymującemu się dokumentem tożsamości seria .........................", Dopisek::Nic},
    {1, u"miejsce wystawienia ....................................................", Dopisek::Nic},
    {2, u"                          ................ dnia ....................", Dopisek::Nic},
};
// The details of the transfer are not looked up anywhere; each is a dotted stretch. The note to
// the customer in the last entry is an ordinary line of the table and so becomes part of the mail
// too.
const Linia OdwolajPrzelew[] = {
    {2, u"----------------------------------------------", Dopisek::Nic},
    {1, u"Prośba o wstrzymanie realizacji przelewu", Dopisek::Nic},
    {1, u"Nazwa i adres posiadacza rachunku: ............................", Dopisek::Nic},
    {1, u"...............................................................", Dopisek::Nic},
    {1, u"Numer rachunku: ...............................................", Dopisek::Nic},
    {1, u"Prosimy o wstrzymanie realizacji polecenia przelewu: ", Dopisek::Nic},
    {1, u"kwota: .......................złotych ................ groszy", Dopisek::Nic},
    {1, u"na dobro: .....................................................", Dopisek::Nic},
    {1, u"numer rachunku: ...............................................", Dopisek::Nic},
    {1, u"w banku: ......................................................", Dopisek::Nic},
    {1, u"tytułem: ......................................................", Dopisek::Nic},
    {1, u"Przyczyna wstrzymania: ........................................", Dopisek::Nic},
    {1, u"...............................................................", Dopisek::Nic},
    {2, u"       ..................dnia ..................", Dopisek::Nic},
    {2, u"(Uwaga dla klienta: przelew już mógł wyść poza bank)", Dopisek::Nic},
};

// A span lets tables of different lengths be returned as one type without copying their entries.
// It owns nothing, which is fine here because the tables last as long as the program.
std::span<const Linia> linie(Szablon s) {
    switch (s) {
    case Szablon::Lokata: return Lokata;
    case Szablon::Lokata2: return Lokata2;
    case Szablon::LikwidacjaLokaty: return LikwidacjaLokaty;
    case Szablon::Gotowka: return Gotowka;
    case Szablon::Zastrzezenie: return Zastrzezenie;
    case Szablon::Czeki: return Czeki;
    case Szablon::OdwolajPrzelew: return OdwolajPrzelew;
    }
    // Reached only by a value outside the enum. The empty span then makes TekstSzablonu return an
    // empty text.
    return {};
}

// Writes a number without a needless fraction: 1234.0 gives "1234" and 12.5 gives "12.5".
QString liczba(double n) {
    // The bound keeps the value well inside the range of qint64, outside which the cast would be
    // undefined. Larger numbers, fractions and NaN, which is not equal to itself, go to the
    // general form with up to 15 significant digits.
    if (std::floor(n) == n && std::fabs(n) < 1e15) return QString::number(static_cast<qint64>(n));
    return QString::number(n, 'g', 15);
}

} // namespace

const std::vector<PozycjaSzablonu>& PozycjeSzablonow() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference. The "&" in a caption marks the access key of the menu item, the letter after it.
    static const std::vector<PozycjaSzablonu> t = {
        {"mnuLokata", "Założenie &lokaty", Szablon::Lokata},
        {"mnuLokata2", "&Potwierdzenie zawarcia lokaty termineowej", Szablon::Lokata2},
        {"mnuLikwidacjaLokaty", "L&ikwidacja lokaty", Szablon::LikwidacjaLokaty},
        {"mnuGotowka", "Zapotrzebowanie na &gotówkę", Szablon::Gotowka},
        {"mnuZastrzezenie", "&Zastrzeżenie książeczki czekowej", Szablon::Zastrzezenie},
        {"mnuCzeki", "Zapotrzebowanie na książeczkę &czekową", Szablon::Czeki},
        {"mnuOdwolajPrzelew", "&Odwołanie polecenia przelewu", Szablon::OdwolajPrzelew},
    };
    return t;
}

// Goes through the table once, in order. For Lokata2 with number 123 the fourth entry adds one CR
// LF, then "Klient " and "123"; the next entry brings its own line end, so nothing has to be
// closed here.
QString TekstSzablonu(Szablon s, const QDate& dzis, double numerKlienta) {
    QString wynik;
    for (const Linia& l : linie(s)) {
        for (int i = 0; i < l.konce; ++i) wynik += QStringLiteral("\r\n");
        wynik += QString::fromUtf16(l.tekst);
        switch (l.dopisek) {
        case Dopisek::Nic: break;
        case Dopisek::DataKrotka:
        // Both kinds of date give the same form, so choosing one or the other in a table makes no
        // difference to the text.
        case Dopisek::DataISO: wynik += DataISO(dzis); break;
        case Dopisek::NumerKlienta: wynik += liczba(numerKlienta); break;
        }
    }
    return wynik;
}

} // namespace klient::poczta
