// The transfer list printouts: the blocks of both lists, the pages, the totals and the
// closing lines by the view the window shows.
#include "printing/ListyPrzelewow.h"

#include "../transfers/BazaListy.h"
#include "common/base/Drukarka.h"

using namespace klient;
using namespace klient::wydruki;
using namespace klient::test;

namespace {

// Compares the two transfer lists, line by line, with text built from the same margin, rules and
// 35-character cells. Transfers are added first, then a recordset is opened and handed to
// DrukujListePrzelewow or DrukujListePrzelewowZNadawca, and the recording printer keeps the
// strings and calls. The lists share the frame, the totals and the page footer, but differ in the
// lines of a block, the transfers a page holds and the closing lines. Most checks index into
// tabela(), so a line added to the page header or a block shifts them.
const QString W(10, ' ');
const QString Ramka = W + "+" + QString(35, '-') + "+" + QString(35, '-') + "+" + QString(35, '-') + "+";
const QString Naglowek = W + "| Przelew                           | Kwota i tytuł przelewu            | Na dobro                          |";

// Pads a cell to 35 characters. leftJustified does not cut, so a longer text would widen the
// expected line beyond the frame.
QString k(const QString& t) { return (t.isEmpty() ? QStringLiteral(" ") : t).leftJustified(35); }
QString cele(const QString& a, const QString& b, const QString& c) { return W + "|" + k(a) + "|" + k(b) + "|" + k(c) + "|"; }

// Sets the font, its size and the client's name before a list is printed, and installs a fresh
// recorder. The font size of 9 is the base for the sizes checked below: the plain list prints in
// 7, the one with the sender in 9.
class ListyPrzelewowTest : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        Globalne& g = G();
        g.DomyslnyFont = QStringLiteral("Lucida Console");
        g.WielkoscFontu = 9;
        g.NazwaKlienta1 = QStringLiteral("KLIENT");
        d = &zainstalujDrukarkeRejestrujaca();
    }
    // The lines after the page header (nine lines: see DrukujNaglowek).
    QStringList tabela() const { return d->linie.mid(9); }
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(ListyPrzelewowTest, PlainListBlocksTotalsAndSignatures) {
    dodaj(1, {{"Kwota", 50000}, {"Tytul_1", "FAKTURA"}, {"Autoryzacje", "AB/  "}});
    dodaj(2, {{"Kwota", 123456789}, {"Nazwa_odbiorcy_2", "UL. POLNA"}});
    db::Recordset& r = otworzKolejke();
    // The list is started from the second row on purpose: it must still print both transfers from
    // the first one and leave the recordset on the row where it stood.
    r.MoveFirst();
    r.MoveNext();
    DrukujListePrzelewow(r, QStringLiteral("Przelewy przygotowane do wysłania"));
    EXPECT_EQ(r.liczba("Numer_przelewu"), 2);
    EXPECT_EQ(d->wywolania.mid(1, 2), (QStringList{"czcionka Lucida Console", "rozmiar 7"}));
    const QStringList t = tabela();
    ASSERT_GE(t.size(), 20);
    EXPECT_EQ(d->linie[6].trimmed(), "Przelewy przygotowane do wysłania");
    EXPECT_EQ(t.mid(0, 4), (QStringList{"", Ramka, Naglowek, Ramka}));
    // The first line of a block packs the number and the date into one cell: the date starts at
    // column 23 and the cell ends at 46, which is the margin of 10, the bar and 35 characters.
    EXPECT_EQ(t[4], (QStringLiteral("          | 1").leftJustified(23) + "Data: 2026-03-16").leftJustified(46) +
                        QStringLiteral("|   5,00 PLN").leftJustified(36) + "|" + k("ODBIORCA") + "|");
    EXPECT_EQ(t.mid(5, 4), (QStringList{cele("Z konta:", "FAKTURA", ""), cele("11102010260000042270201111", "", ""),
                                        cele("Na konto:", "", ""),
                                        cele("22105010120000000000000001", "", "Autoryzacja: AB/")}));
    EXPECT_EQ(t[9], Ramka);
    EXPECT_TRUE(t[10].contains("|  12 345,68 PLN"));
    // A block is five lines and a rule, so two of them fill t[4] to t[15]. The amounts are rounded
    // to two places: 123456789 ten-thousandths print as 12 345,68, and with 5,00 the sum is 12
    // 350,68. With a single currency the sum carries no currency code.
    EXPECT_EQ(t.mid(15), (QStringList{Ramka, W + "Liczba przelewów 2    suma przelewów:  12 350,68", "", "", "", "",
                                      QString(90, ' ') + QString(21, '.'), QString(90, ' ') + "      Sporządził"}));
    EXPECT_EQ(d->wywolania.last(), "koniec");
    EXPECT_FALSE(d->wywolania.contains("nowa strona"));
}

TEST_F(ListyPrzelewowTest, TransfersOfTwoCurrenciesGetOneSumEach) {
    dodaj(1, {{"Kwota", 50000}});
    dodaj(2, {{"Kwota", 1000000}, {"Waluta", "EUR"}});
    dodaj(3, {{"Kwota", 25000}});
    db::Recordset& r = otworzKolejke();
    DrukujListePrzelewow(r, QStringLiteral("Lista"));
    const QStringList t = tabela();
    const QString suma = W + "Liczba przelewów 3    suma przelewów:  ";
    // PLN gathers 50000 + 25000 = 75000 ten-thousandths, hence 7,50. The full text with the amount
    // is looked up, and the assertion keeps a missing line, index -1, from being used below.
    const int i = static_cast<int>(t.indexOf(suma + "7,50 PLN"));
    ASSERT_GE(i, 0) << qPrintable(t.join('\n'));
    // The second currency gets blanks as wide as the label, so that the sums stand under each
    // other.
    EXPECT_EQ(t[i + 1], QString(suma.size(), ' ') + "100,00 EUR");
    EXPECT_EQ(t[i - 1], Ramka);
}

TEST_F(ListyPrzelewowTest, PagesHoldFourteenTransfersOrThirteenWithTheSpacingLine) {
    for (int n = 1; n <= 15; ++n) dodaj(n);
    db::Recordset& r = otworzKolejke();
    for (bool odstep : {false, true}) {
        G().OdstepNaWyciagu = odstep;
        // A new recorder for each pass, so that the page count and the line indexes start from
        // zero; d has to follow it.
        d = &zainstalujDrukarkeRejestrujaca();
        DrukujListePrzelewow(r, QStringLiteral("Lista"));
        const int naStronie = odstep ? 13 : 14;
        const int blok = odstep ? 7 : 6;
        const QStringList t = tabela();
        // Blocks are counted here from the rule above them, the first being t[3]. Without the
        // spacing line the page ends at 3 + 14 * 6 = 87, with it at 3 + 13 * 7 = 94.
        const int stopka = 3 + naStronie * blok;   // the first line after the last block
        ASSERT_GT(t.size(), stopka + 8) << odstep;
        EXPECT_EQ(t.mid(stopka, 5), (QStringList{Ramka, "", "", "", "Strona: 1"})) << odstep;
        // The next page opens with the column headings straight away; the nine header lines are
        // not repeated.
        EXPECT_EQ(t.mid(stopka + 5, 3), (QStringList{Ramka, Naglowek, Ramka})) << odstep;
        EXPECT_EQ(d->wywolania.count("nowa strona"), 1) << odstep;
        // The page number is printed when a page is full, so the last, partly filled page has
        // none.
        EXPECT_FALSE(t.contains("Strona: 2"));
        if (odstep) {
            // t[4] is the first line of the first block and five lines of text come before the
            // spacing line, which has no bars between the columns.
            EXPECT_EQ(t[4 + 5], W + "|" + QString(105, ' ') + "|");
        }
    }
}

TEST_F(ListyPrzelewowTest, ListWithSenderOutsideTheQueueShowsTheBookingNoteAndTheLegalLines) {
    // The two transfers differ in Numer_transmisji_2: 6 brings the booking note, 0 leaves its line
    // blank. Data_dotarcia gives the date in the first line, while the note carries another one,
    // 2026-03-16.
    dodaj(1, {{"Statut", 0}, {"Numer_transmisji", 5}, {"Numer_transmisji_2", 6}, {"Data_dotarcia", "2026-03-14"},
              {"Nazwa_nadawcy_4", "POLSKA"}, {"Autoryzacje", "AB/CD"}, {"Kwota", 50000}});
    dodaj(2, {{"Statut", 0}, {"Numer_transmisji", 5}, {"Numer_transmisji_2", 0}});
    db::Recordset& r = otworzWszystkie();
    G().ListaZrealizowanych = true;
    DrukujListePrzelewowZNadawca(r, QStringLiteral("Archiwum"));
    EXPECT_EQ(d->wywolania.mid(1, 2), (QStringList{"czcionka Lucida Console", "rozmiar 9"}));
    const QStringList t = tabela();
    EXPECT_EQ(t[4], (QStringLiteral("          | 1").leftJustified(23) + "Data: 2026-03-14").leftJustified(46) +
                        QStringLiteral("|   5,00 PLN  Aut: AB/CD").leftJustified(36) + "|" + k("22105010120000000000000001") + "|");
    EXPECT_EQ(t.mid(5, 5), (QStringList{cele("11102010260000042270201111", "", "ODBIORCA"),
                                        cele("FIRMA TESTOWA SP. Z O.O.", "", ""), cele("", "", ""), cele("", "", ""),
                                        cele("POLSKA", "         (księg. 2026-03-16)", "")}));
    EXPECT_EQ(t[16], cele("", "", ""));   // no answer: no booking note
    // Outside the queue a block has six lines and a rule, so two blocks end at t[17]. The three
    // legal lines take the place of the blank ones above the signature. The sum is 5,00 plus the
    // default 100,00.
    EXPECT_EQ(t.mid(17), (QStringList{Ramka, W + "Liczba przelewów 2    suma przelewów:  105,00",
                                      W + "Niniejszy dokument sporządzono na podstawie art. 7 Ustawy Prawo Bankowe ",
                                      W + "(Dz.U. 2015r. poz.128 -j. t. z póź.zm.)", W + "Nie wymaga podpisu ani stempla.",
                                      QString(90, ' ') + QString(21, '.'), QString(90, ' ') + "      Sporządził"}));
}

TEST_F(ListyPrzelewowTest, ListWithSenderInTheQueueHasNoSixthLineAndTwelveAPage) {
    for (int n = 1; n <= 13; ++n) dodaj(n);
    db::Recordset& r = otworzKolejke();
    DrukujListePrzelewowZNadawca(r, QStringLiteral("Kolejka"));
    const QStringList t = tabela();
    EXPECT_EQ(t[4].mid(23, 16), "Data: 2026-03-16");   // the sending date in the queue
    EXPECT_EQ(t[9], Ramka);
    // Five lines and a rule make 6 a block in the queue, so twelve transfers end at 3 + 72 = 75
    // and the thirteenth goes to the next page.
    EXPECT_EQ(t.mid(3 + 12 * 6, 5), (QStringList{Ramka, "", "", "", "Strona: 1"}));
}

TEST_F(ListyPrzelewowTest, EmptyListPrintsNothing) {
    db::Recordset& r = otworzKolejke();
    // An empty recordset stops both lists before the first printer call, so not even a page header
    // comes out, and the user gets no message.
    DrukujListePrzelewow(r, QStringLiteral("Lista"));
    DrukujListePrzelewowZNadawca(r, QStringLiteral("Lista"));
    EXPECT_TRUE(d->wywolania.isEmpty());
    EXPECT_TRUE(dialogi().pokazane.empty());
}

} // namespace
