// The text order of a transfer: the two copies side by side, the lower part by the
// transfer's state, the copies codes, and what a failure leaves.
#include "printing/DrukujPrzelew.h"

#include "../transfers/BazaListy.h"
#include "common/base/Drukarka.h"

using namespace klient;
using namespace klient::wydruki;
using namespace klient::test;

namespace {

// Pads one copy to 76 characters and appends the other, so the right copy starts in column 77. It
// fits only lines that are the same in both copies.
QString podwojna(const QString& l) { return l.leftJustified(76) + l; }
const QString Ramka = QStringLiteral("+-----------------------------------+-----------------------------------+");

class DrukujPrzelewTest : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        G().DomyslnyFont = QStringLiteral("Lucida Console");
        // The configured size differs on purpose from the 8 expected below: the print takes the
        // font name from the settings but not this size.
        G().WielkoscFontu = 10;
        d = &zainstalujDrukarkeRejestrujaca();
    }
    // Adds transfer 7 with the given columns changed and stands on its row, because DrukujPrzelew
    // prints the current row of the recordset.
    db::Recordset& jeden(const QVariantMap& zmiany = {}) {
        dodaj(7, zmiany);
        db::Recordset& r = otworzKolejke();
        r.MoveFirst();
        return r;
    }
    DrukarkaRejestrujaca* d = nullptr;
};

TEST_F(DrukujPrzelewTest, WaitingTransferHasTheStampAreaAndBothCopiesInColumns1And77) {
    // Kwota is held in ten-thousandths, so 50000 prints as 5,00. Elixir false gives the letter S
    // in the heading, where the realized transfer below has E.
    db::Recordset& r = jeden({{"Kwota", 50000}, {"Elixir", false}, {"Data_dotarcia", "2026-03-16"},
                              {"Nazwa_odbiorcy_2", "UL. KRÓTKA 1"}, {"Bank_2", "ING"}, {"Tytul_1", "FAKTURA 1"},
                              {"Tytul_2", "ZA MARZEC"}});
    DrukujPrzelew(r, QStringLiteral("AC"));
    const QStringList& l = d->linie;
    ASSERT_EQ(l.size(), 39);
    EXPECT_EQ(d->wywolania.mid(0, 2), (QStringList{"czcionka Lucida Console", "rozmiar 8"}));
    EXPECT_EQ(d->wywolania.last(), "koniec");
    EXPECT_EQ(l.mid(0, 3), (QStringList{" ", " ", " "}));
    EXPECT_EQ(l[3], podwojna(QStringLiteral(" DUPLIKAT DOKUMENTU ELEKTRONICZNEGO ") + QString(20, ' ') + "S" + QString(10, ' ') + "7"));
    EXPECT_EQ(l[6], podwojna("+---+"));
    // This is the line on which the two copies differ, so it is put together by hand: A on the
    // left, C on the right.
    EXPECT_EQ(l[7], QStringLiteral("| A | POLECENIE PRZELEWU                  Operator:2").leftJustified(76) +
                        QStringLiteral("| C | POLECENIE PRZELEWU                  Operator:2"));
    EXPECT_EQ(l[10], podwojna(Ramka));
    EXPECT_EQ(l[11], podwojna("|" + QStringLiteral("FIRMA TESTOWA SP. Z O.O.").leftJustified(35) + "|" +
                              QStringLiteral("ODBIORCA").leftJustified(35) + "|"));
    EXPECT_EQ(l[12], podwojna("|" + QString(35, ' ') + "|" + QStringLiteral("UL. KRÓTKA 1").leftJustified(35) + "|"));
    EXPECT_EQ(l[16], podwojna("|w banku: 10201026" + QString(18, ' ') + "|w banku: 10501012" + QString(18, ' ') + "|"));
    EXPECT_EQ(l[17], podwojna("|" + QStringLiteral("PKO BP").leftJustified(35) + "|" + QStringLiteral("ING").leftJustified(35) + "|"));
    EXPECT_EQ(l[22], podwojna(QStringLiteral(" Data: 2026-03-16").leftJustified(36) +
                              QStringLiteral("|Kwota:    5,00 PLN").leftJustified(36) + "|"));
    EXPECT_EQ(l[23], podwojna(QString(36, ' ') + "+-----------------------------------+"));
    EXPECT_EQ(l[24], podwojna(" Tytułem:"));
    EXPECT_EQ(l[25], podwojna(" " + QStringLiteral("FAKTURA 1").leftJustified(35) + " " + QStringLiteral("ZA MARZEC").leftJustified(35)));
    // Ten blank lines keep the space for the bank's stamp; a line without text is sent as a single
    // space.
    EXPECT_EQ(l.mid(27, 10), QStringList(10, " "));
    EXPECT_EQ(l[37], podwojna(QString(27, ' ') + "|_                  _|   ....................."));
    EXPECT_EQ(l[38], podwojna(QString(28, ' ') + "    stempel banku         (pieczęć i podpisy)"));
    // 152 is twice the 76 columns of one copy.
    for (const QString& linia : l) EXPECT_LE(linia.size(), 152) << linia.toStdString();
}

TEST_F(DrukujPrzelewTest, RealizedTransferHasTheLegalBoxAndTheReferenceLine) {
    // Statut 0 selects the shorter realized form of 34 lines. The amount 12345678 is 1234.5678 and
    // prints rounded as 1 234,57.
    db::Recordset& r = jeden({{"Statut", 0}, {"Kwota", 12345678}, {"Data_dotarcia", "2026-03-16"}, {"Czas", "12:34:56"},
                              {"Klient", "0000012345"}, {"Autoryzacje", "AB/CD"}, {"Bank_nadawca", 0}});
    DrukujPrzelew(r, QStringLiteral("AC"));
    const QStringList& l = d->linie;
    ASSERT_EQ(l.size(), 34);
    // An empty sort code moves the rest of the line eight columns to the left.
    EXPECT_EQ(l[16], podwojna("|w banku: " + QString(18, ' ') + "|w banku: 10501012" + QString(18, ' ') + "|"));
    EXPECT_EQ(l[22], podwojna(QStringLiteral("|Data: 2026-03-16").leftJustified(36) +
                              QStringLiteral("|Kwota:   1 234,57 PLN").leftJustified(36) + "|"));
    EXPECT_EQ(l[23], podwojna(Ramka));
    EXPECT_EQ(l[24], podwojna("|Tytułem:                                                               |"));
    EXPECT_EQ(l[25], podwojna("|" + QString(35, ' ') + " " + QString(35, ' ') + "|"));
    EXPECT_EQ(l[28], podwojna("|DOKUMENT JEST WYDRUKIEM            |                                   |"));
    EXPECT_EQ(l[31], podwojna("|ZLECENIODAWCY                      |                                   |"));
    // The reference drops the leading zeros of Klient, writes 2026-03-16 as 260316 and ends with
    // Autoryzacje; the right half holds the date and time of realization.
    EXPECT_EQ(l[32], podwojna(QStringLiteral("|TQ/12345/2/260316/AB/CD").leftJustified(36) +
                              QStringLiteral("|Zrealizowane 2026-03-16 12:34:56").leftJustified(36) + "|"));
    EXPECT_EQ(l[33], podwojna(Ramka));
    // The heading text takes 36 characters and 20 blanks follow, so the letter is at index 56.
    EXPECT_EQ(l[3].mid(56, 1), "E");
}

TEST_F(DrukujPrzelewTest, CopiesCodeChoosesTheLettersAndASecondOrder) {
    // linii is the number of printed lines, 39 for each order; lewa1 and lewa2 are the letters on
    // the left copy of the first and second order.
    struct Przypadek { const char* kopie; int linii; QString lewa1, lewa2; };
    // A pair "AC" gives an A and C order; "BD" and an empty code give B and D. Anything after the
    // first pair adds a second order, even the single B in "ACB", but the third pair in "ACACxx"
    // adds nothing.
    const Przypadek przypadki[] = {
        {"AC", 39, "A", ""}, {"ACBD", 78, "A", "B"}, {"BD", 39, "B", ""}, {"", 39, "B", ""},
        {"ACB", 78, "A", "B"}, {"ACACxx", 78, "A", "A"},
    };
    db::Recordset& r = jeden();
    for (const Przypadek& p : przypadki) {
        // A fresh recorder for each case keeps the line and call counts from adding up.
        d = &zainstalujDrukarkeRejestrujaca();
        const QString kopie = QString::fromLatin1(p.kopie);
        DrukujPrzelew(r, kopie);
        ASSERT_EQ(d->linie.size(), p.linii) << p.kopie;
        EXPECT_EQ(d->linie[7].mid(2, 1), p.lewa1) << p.kopie;
        // Column 77 starts the right copy, so its letter is at 76 + 2 = 78. A is paired with C and
        // B with D.
        EXPECT_EQ(d->linie[7].mid(78, 1), p.lewa1 == "A" ? "C" : "D") << p.kopie;
        if (p.linii == 78) {
            EXPECT_EQ(d->linie[39 + 7].mid(2, 1), p.lewa2) << p.kopie;
        }
        // Two orders still make one print document, ended once.
        EXPECT_EQ(d->wywolania.count("koniec"), 1) << p.kopie;
        EXPECT_EQ(kopie, QString::fromLatin1(p.kopie));
    }
}

TEST_F(DrukujPrzelewTest, NoCurrentRowPrintsNothingAndTheRowStaysPut) {
    db::Recordset& pusty = otworzKolejke();
    // Without a current row the printer is not touched at all, not even for the font, and no
    // message appears.
    DrukujPrzelew(pusty, QStringLiteral("AC"));
    EXPECT_TRUE(d->wywolania.isEmpty());
    EXPECT_TRUE(dialogi().pokazane.empty());
    pusty.Close();

    dodaj(1);
    dodaj(2);
    db::Recordset& r = otworzKolejke();
    r.MoveFirst();
    // Printing two orders from the second row must not move the recordset, so transfer 2 is still
    // current afterwards.
    r.MoveNext();
    DrukujPrzelew(r, QStringLiteral("ACBD"));
    EXPECT_EQ(r.liczba(QStringLiteral("Numer_przelewu")), 2);
}

TEST_F(DrukujPrzelewTest, TooLongTransferNumberDiscardsTheDocumentAndIsReported) {
    // Ten digits do not fit the number's place in the heading. The document already begun is
    // cancelled instead of ended, and the error reaches the user as one message and not as an
    // exception.
    db::Recordset& r = jeden({{"Numer_przelewu", 1234567890}});
    DrukujPrzelew(r, QStringLiteral("AC"));
    EXPECT_EQ(d->wywolania.last(), "przerwij");
    EXPECT_FALSE(d->wywolania.contains("koniec"));
    ASSERT_EQ(dialogi().pokazane.size(), 1u);
    EXPECT_TRUE(teksty().front().startsWith("Wydruki.DrukujPrzelew")) << teksty().front().toStdString();
}

TEST_F(DrukujPrzelewTest, NoPrinterIsReportedOnce) {
    // Takes away the recorder installed in SetUp, so printing fails for lack of a printer.
    installDrukarka(nullptr);
    db::Recordset& r = jeden();
    DrukujPrzelew(r, QStringLiteral("AC"));
    ASSERT_EQ(dialogi().pokazane.size(), 1u);
    EXPECT_TRUE(teksty().front().contains("Brak zainstalowanej drukarki")) << teksty().front().toStdString();
}

} // namespace
