/*
 * Tests the text building blocks of printouts: amounts aligned to a column, text padded to a
 * column, and the header printed above a document. FormatujKwote and Dopelnij are checked on their
 * return values alone. DrukujNaglowek writes to the installed printer, so its tests install one
 * that records lines and calls, then compare the record line by line. Its names come from the
 * global settings or from the open account list, and failures show up as dialogs.
 */
#include "BazaUslug.h"
#include "common/Wydruki.h"
#include "common/base/Bledy.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {

// Keeps runs of blanks countable in the expected lines.
QString sp(int n) { return QString(n, QLatin1Char(' ')); }

TEST(FormatujKwoteTest, AmountsRightAlignedInTheirColumn) {
    struct Przypadek { QVariant wartosc; int szerokosc; const char* wynik; };
    // The width is a minimum and never cuts: "1 234,50" has 8 characters and gets 4 blanks in a
    // column of 12, while a longer amount is returned whole. Null and empty values give a blank
    // column instead of 0,00. Text that reads as a number is rounded to two decimals, so "-12,345"
    // becomes "-12,35".
    const Przypadek przypadki[] = {
        {1234.5, 12, "    1 234,50"},
        {-1234.5, 12, "   -1 234,50"},
        {0, 12, "        0,00"},
        {1234567.891, 5, "1 234 567,89"},                          // longer than the column: whole
        {QVariant(), 5, "     "},
        {QString(), 3, "   "},
        {QStringLiteral("PLN"), 6, "   PLN"},                      // not a number: as it stands
        {QStringLiteral("-12,345"), 8, "  -12,35"},                 // a text that reads as a number, rounded
        {QStringLiteral("1,23456"), 8, "    1,23"},                 // more decimals than an amount holds
        {QStringLiteral("0,004999"), 6, "  0,00"},
        {QStringLiteral("2,995001"), 6, "  3,00"},
        {QStringLiteral("-1 234,5678"), 10, " -1 234,57"},
        {QVariant(qlonglong(123456789012345)), 0, "123 456 789 012 345,00"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatujKwote(p.wartosc, static_cast<qint16>(p.szerokosc)), QString::fromUtf8(p.wynik)) << p.wartosc.toString().toStdString();
    EXPECT_EQ(FormatujKwote(Kwota::zJednostek(-50), 6), QStringLiteral(" -0,01"));
    // 100000 groszy are 1 000 units; with the sign the text has 9 characters, so a column of 10
    // leaves one blank in front.
    EXPECT_EQ(FormatujKwote(Kwota::zGroszy(-100000), 10), QStringLiteral(" -1 000,00"));
}

TEST(DopelnijTest, TextFilledToTheColumn) {
    // A named variable is needed because Dopelnij can write to its argument, as the check after
    // the call shows.
    QVariant pusta;
    EXPECT_EQ(Dopelnij(pusta, 3), sp(3));
    EXPECT_EQ(pusta.toString(), sp(1));   // the caller's variable holds a single blank
    QVariant t = QStringLiteral("ab");
    EXPECT_EQ(Dopelnij(t, 5), QStringLiteral("ab   "));
    // The boundary case: a text exactly as long as the column gets no padding and is still
    // accepted. One character more is an error.
    QVariant rowna = QStringLiteral("abc");
    EXPECT_EQ(Dopelnij(rowna, 3), QStringLiteral("abc"));
    QVariant liczba = 12;
    EXPECT_EQ(Dopelnij(liczba, 4), QStringLiteral("12  "));
    QVariant dluga = QStringLiteral("abcd");
    // Written out instead of using EXPECT_THROW because the error's number is checked as well.
    try {
        Dopelnij(dluga, 3);
        FAIL() << "a text longer than its column must be refused";
    } catch (const Blad& b) {
        EXPECT_EQ(b.numer(), 5);
    }
}

class DrukujNaglowekTest : public test::BazaUslugTest {
protected:
    void SetUp() override {
        test::BazaUslugTest::SetUp();
        // The installed printer is owned elsewhere; this pointer only serves to read its record
        // and is valid until another printer is installed.
        drukarka = &zainstalujDrukarkeRejestrujaca();
        Globalne& g = G();
        g.DomyslnyFont = QStringLiteral("Lucida Console");
        // Twenty characters long, a length the expected gaps below depend on.
        g.NazwaKlienta1 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
        g.NazwaKlienta2 = QStringLiteral("ul. Długa 1");
        // An empty name in the middle shows that its line is still printed, so the header keeps
        // its height.
        g.NazwaKlienta3 = QString();
        g.NazwaKlienta4 = QStringLiteral("00-001 Warszawa");
    }
    void TearDown() override {
        installDrukarka(nullptr);
        test::BazaUslugTest::TearDown();
    }
    DrukarkaRejestrujaca* drukarka = nullptr;
};

TEST_F(DrukujNaglowekTest, ClientNamesTimeAndCentredTitle) {
    DrukujNaglowek(10, 80, QStringLiteral("WYCIĄG Z RACHUNKU"), 9, false);
    // The first name line is filled to the full width: margin 10, name 20 and time 19 leave 31
    // blanks of 80. The empty third name leaves just the margin. The title is centred on the whole
    // width, without adding the margin.
    const QStringList oczekiwane = {
        QString(),
        sp(10) + QStringLiteral("ABCDEFGHIJKLMNOPQRST") + sp(31) + QStringLiteral("2026-03-15 10:20:30"),
        sp(10) + QStringLiteral("ul. Długa 1"),
        sp(10),
        sp(10) + QStringLiteral("00-001 Warszawa"),
        QString(),
        sp(32) + QStringLiteral("WYCIĄG Z RACHUNKU"),   // free room 63: 31.5 goes to 32
        QString(),
        QString(),
    };
    EXPECT_EQ(drukarka->linie, oczekiwane);
    ASSERT_GE(drukarka->wywolania.size(), 3);
    // The order is part of the check: an empty line goes out first, then the font and its size are
    // set.
    EXPECT_EQ(drukarka->wywolania.mid(0, 3),
              (QStringList{QStringLiteral("linia "), QStringLiteral("czcionka Lucida Console"), QStringLiteral("rozmiar 9")}));
    EXPECT_EQ(drukarka->linie[1].size(), 80);
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(DrukujNaglowekTest, TitlesCentredWithHalvesToEvenOrCutInTwoLines) {
    struct Przypadek { int szerokosc; int dlugosc; QStringList linie; };
    const QString t120 = QStringLiteral("0123456789").repeated(12);
    // Half the free room goes in front of the title, and a half is rounded to the even number: 73
    // gives 36.5 and so 36, 71 gives 35.5 and also 36. With 80 characters in 106 the room is 26,
    // so 13 blanks. A title that fills the width exactly still takes one line.
    const Przypadek przypadki[] = {
        {106, 80, {sp(13) + t120.left(80), QString()}},
        {80, 7, {sp(36) + t120.left(7), QString()}},     // free room 73
        {80, 9, {sp(36) + t120.left(9), QString()}},     // free room 71
        {106, 106, {t120.left(106), QString()}},
        {106, 120, {t120.left(106), t120.mid(106)}},     // cut: 106 and 14 characters
    };
    G().NazwaKlienta1 = QStringLiteral("X");
    for (const auto& p : przypadki) {
        // The printer keeps collecting lines, and the positions checked below count from the start
        // of one header.
        drukarka->linie.clear();
        DrukujNaglowek(0, static_cast<qint16>(p.szerokosc), t120.left(p.dlugosc), 8, false);
        // The height is the same for long titles: the second part takes the place of a line that
        // is otherwise empty.
        ASSERT_EQ(drukarka->linie.size(), 9) << p.dlugosc;
        EXPECT_EQ(drukarka->linie.mid(6, 2), p.linie) << p.szerokosc << "/" << p.dlugosc;
        EXPECT_EQ(drukarka->linie.last(), QString());
    }
}

TEST_F(DrukujNaglowekTest, AccountNamesWithoutMarginWhenTheListIsOpen) {
    sql(QStringLiteral("INSERT INTO Rachunki (Rachunek, Klient, Konto, Wklad, Saldo, Waluta, Odsetki_MA, Odsetki_WN, Prowizja, Rata, Czas,"
                       " Modul, Oprocentownie_MA, Oprocentownie_WN, Aktywne, Domyslny, NrRach, Nazwa_nadawcy_1, Nazwa_nadawcy_2,"
                       " Nazwa_nadawcy_3, Nazwa_nadawcy_4)"
                       " VALUES ('1', 'K', 'K', 'W', 0, 'PLN', 0, 0, 0, 0, '10:00:00', 'M', 0, 0, 1, 0, 1, 'FIRMA SP. Z O.O.', 'ul. Krótka 2',"
                       " '', '')"));
    // Ties account 1 to number 5, the number with which the list is opened further down.
    sql(QStringLiteral("INSERT INTO RachunkiDostepne (NrRach, Numer) VALUES (1, 5)"));
    // With the account list closed the client's names are printed.
    DrukujNaglowek(4, 60, QStringLiteral("T"), 8, true);
    // 24 characters are the margin of 4 and the name of 20.
    EXPECT_EQ(drukarka->linie[1].left(24), sp(4) + QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

    drukarka->linie.clear();
    // Opening the list is the only difference between this call and the one before. It switches
    // the header from the client's names to the account's.
    db::Env().datRachunki(QStringLiteral("5"));
    DrukujNaglowek(4, 60, QStringLiteral("T"), 8, true);
    // No margin is printed here, so the name of 16 and the time of 19 leave 25 blanks of 60, and
    // empty names give truly empty lines.
    EXPECT_EQ(drukarka->linie.mid(1, 4), (QStringList{QStringLiteral("FIRMA SP. Z O.O.") + sp(25) + QStringLiteral("2026-03-15 10:20:30"),
                                                      QStringLiteral("ul. Krótka 2"), QString(), QString()}));

    // Name lines with no value print empty; the header goes on.
    sql(QStringLiteral("UPDATE Rachunki SET Nazwa_nadawcy_2 = NULL, Nazwa_nadawcy_3 = NULL"));
    // The list was opened before the UPDATE, so it is read again to bring in the NULLs.
    db::Env().rsdatRachunki().Requery();
    drukarka->linie.clear();
    EXPECT_TRUE(DrukujNaglowek(4, 60, QStringLiteral("T"), 8, true));
    EXPECT_EQ(drukarka->linie.mid(1, 4), (QStringList{QStringLiteral("FIRMA SP. Z O.O.") + sp(25) + QStringLiteral("2026-03-15 10:20:30"),
                                                      QString(), QString(), QString()}));
    EXPECT_TRUE(dialogi->pokazane.empty());
}

TEST_F(DrukujNaglowekTest, FailuresGoToTheHandlerAndStopTheHeader) {
    // Margin 10, name 20 and time 19 need 49 characters, 9 more than the width, so no gap can be
    // made between them.
    EXPECT_FALSE(DrukujNaglowek(10, 40, QStringLiteral("T"), 8, false));   // name and time do not fit in 40
    // The failure comes after the leading empty line was printed and before any name.
    EXPECT_EQ(drukarka->linie, QStringList{QString()});
    // The line already printed is dropped with the document, not left for the next one.
    EXPECT_EQ(drukarka->wywolania.last(), QStringLiteral("przerwij"));
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->pokazane.front().tekst.startsWith(QStringLiteral(" Wydruki.DrukujNaglowek ")));

    installDrukarka(nullptr);   // no printer installed
    // The message of the first failure is still in the old dialogs and would spoil the count.
    dialogi = &test::zainstalujDialogi();
    DrukujNaglowek(0, 80, QStringLiteral("T"), 8, false);
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_EQ(dialogi->pokazane.front().tekst, QStringLiteral("Brak zainstalowanej drukarki"));
}

} // namespace
