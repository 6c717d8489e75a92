// Refusal texts of the checks of controlled accounts, tax forms, social-insurance titles,
// mass-payment titles and characters, with the fixed clock (2026-03-15).
#include "transfers/KontroleTekstu.h"
#include "transfers/KontroleUS.h"

#include "BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {
// These five accounts have 101 right after the two check digits, the prefix that sends an account
// to the list. The first test also passes one with 102 there, which is accepted without a lookup.
const QString US1 = QStringLiteral("12101010100026782222000000");   // on the list, valid
const QString US2 = QStringLiteral("34101010100026782222000001");   // valid from tomorrow
const QString US3 = QStringLiteral("56101010100026782222000002");   // valid until yesterday
const QString US4 = QStringLiteral("78101010100026782222000003");   // valid until today
const QString ZUS = QStringLiteral("83101010230000261395100000");
} // namespace

// Fixture with one list of controlled accounts and one of tax forms. The validity dates sit one
// day before, on and one day after the fixed clock's day, so moving the clock or a date changes
// which rows count as valid.
class Kontrole : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        // A null Data_do means the account has no end date. Rodzaj is compared with the Rodzaj of
        // a tax form, so a "P" account cannot pay a "V" form.
        auto konto = [&](const QString& r, const char* typ, const QVariant& od, const QVariant& doDnia, const char* rodzaj) {
            wstaw(QStringLiteral("RachKontr"),
                  {{"Rachunek", r}, {"Typ", typ}, {"Data_od", od}, {"Data_do", doDnia}, {"Rodzaj", rodzaj}});
        };
        konto(US1, "U", "2020-01-01", QVariant(), "P");
        konto(US2, "U", "2026-03-16", QVariant(), "P");
        konto(US3, "U", "2020-01-01", "2026-03-14", "P");
        konto(US4, "U", "2020-01-01", "2026-03-15", "V");
        // The start lies after the end, so no day falls inside this range. The account passes in
        // the tests only because type "Z" ignores both dates.
        konto(ZUS, "Z", "2030-01-01", "2000-01-01", "");
        // OKR is the period rule: "1" demands a period, "0" demands that the period be just "0".
        // An empty Rodzaj accepts the payment before the account and OKR are looked at.
        auto formularz = [&](const char* symbol, const QVariant& doDnia, const char* rodzaj, const char* okr) {
            wstaw(QStringLiteral("FormularzeUS"), {{"Symbol", symbol}, {"Data_do", doDnia}, {"Rodzaj", rodzaj}, {"OKR", okr}});
        };
        formularz("PIT4R", QVariant(), "P", "1");
        formularz("VAT7", "2026-03-15", "V", "1");
        formularz("CIT8", "2026-03-14", "P", "0");
        formularz("KARTA", QVariant(), "P", "0");
        // OKR is "1" here, yet the period "0" is accepted for this form, because the empty Rodzaj
        // ends the check first.
        formularz("PCC3", QVariant(), "", "1");
        formularz("INNE", QVariant(), "", "");
    }
};

// The answer is "ok" or the refusal text, which starts with the account except when the field is
// blank. Both ends of the validity range are inclusive: US4 ends on the clock's own day and still
// passes, while US3 ended a day earlier and does not.
TEST_F(Kontrole, RachunekKontrolowany) {
    struct {
        QString rachunek;
        const char* rodzaj;
        QString odpowiedz;
    } przypadki[] = {
        {QStringLiteral("12 1010 1010 0026 7822 2200 0000"), "U", QStringLiteral("ok")},
        {US2, "U", US2 + QStringLiteral(" - rachunek jest ważny od dnia 2026-03-16")},
        {US3, "U", US3 + QStringLiteral(" - rachunek jest ważny do dnia 2026-03-14")},
        {US4, "U", QStringLiteral("ok")},
        {QStringLiteral("99101010100000000000000000"), "U",
         QStringLiteral("99101010100000000000000000 - rachunek nie występuje na liście rachunków Urzędów Skarbowych")},
        {QStringLiteral("99101010100000000000000000"), "Z",
         QStringLiteral("99101010100000000000000000 - rachunek nie występuje na liście rachunków ZUS")},
        {ZUS, "Z", QStringLiteral("ok")},                                        // dates do not count for ZUS
        {QStringLiteral("99102010260000000000000000"), "U", QStringLiteral("ok")}, // not "101": not looked up
        {QStringLiteral("   "), "U", QStringLiteral("Pusty pole rachunek")},
    };
    for (auto& p : przypadki) {
        // The check takes the account by reference and strips its spaces, so it works on a copy
        // and the row keeps the spelling shown in a failure message.
        QString r = p.rachunek;
        EXPECT_EQ(SprawdzRachunekKontrolowany(r, QString::fromLatin1(p.rodzaj)), p.odpowiedz) << qPrintable(p.rachunek);
        EXPECT_FALSE(r.contains(QLatin1Char(' ')));
    }
    // With no rows in the list the lookup is skipped. The account refused above as not listed is
    // now accepted, so an installation without the list can still make payments.
    baza().wykonaj(QStringLiteral("DELETE FROM RachKontr"));
    QString r = QStringLiteral("99101010100000000000000000");
    EXPECT_EQ(SprawdzRachunekKontrolowany(r, QStringLiteral("U")), QStringLiteral("ok"));   // an empty list
}

// Here a refusal is a dialog plus false, not a returned text. The second argument is put in
// brackets in front of the message, so "12" gives "(12) ...".
TEST_F(Kontrole, SymbolFormularza) {
    auto& dialogi = zainstalujDialogi();
    EXPECT_TRUE(SprawdzSymbolFormularza(QStringLiteral("VAT7"), QStringLiteral("12")));   // valid until today
    EXPECT_FALSE(SprawdzSymbolFormularza(QStringLiteral("CIT8"), QStringLiteral("12")));
    EXPECT_FALSE(SprawdzSymbolFormularza(QStringLiteral("XYZ"), QStringLiteral("12")));
    // Unlike the account list, an empty form list refuses every symbol, even VAT7 that passed
    // above, and the message adds the text about the missing list.
    baza().wykonaj(QStringLiteral("DELETE FROM FormularzeUS"));
    EXPECT_FALSE(SprawdzSymbolFormularza(QStringLiteral("VAT7"), QStringLiteral("12")));
    // The whole list is compared in order, which also proves that the accepted VAT7 showed
    // nothing.
    EXPECT_EQ(dialogi.teksty(), QStringList({QStringLiteral("(12) Symbol formularza płatności US ważny do 2026-03-14"),
                                             QStringLiteral("(12) Brak symbolu płatności US na liście."),
                                             QStringLiteral("(12) Nieprawidłowy symbol formularza US.\n") + BrakListyFormularzy()}));
}

// An empty answer means accepted. A period is two digits of year, a type letter and a number, as
// in 26M02; a space or a digit in the letter's place is refused as a wrong type. The account is
// matched to the form as well, so VAT7 of kind "V" refuses US1 of kind "P".
TEST_F(Kontrole, FormularzPlatnosci) {
    struct {
        const char* symbol;
        QString rachunek;
        QString okres;
        QString odpowiedz;
        QString okresPo;
    } przypadki[] = {
        {"PIT4R", US1, "26M02", "", "26M02"},
        {"PIT4R", US1, "0", "symbol formularza PIT4R wymaga podania okresu płatności", "0"},
        {"PIT4R", US1, "26 02", "symbol formularza PIT4R niewłaściwy typ okresu", "26 02"},
        {"PIT4R", US1, "26102", "symbol formularza PIT4R niewłaściwy typ okresu", "26102"},
        {"VAT7", US1, "26M02", "rachunek " + US1 + " nie jest przeznaczony do płatności VAT7 (sprawdz pole rodzaj)", "26M02"},
        {"KARTA", US1, "0", "", "0"},
        {"KARTA", US1, "26M02",
         "symbol formularza KARTA wymaga by numer okresu płatności był równy 0 a pola rok i typ okresu były puste", ""},
        {"PCC3", US4, "0", "", "0"},                      // a form for every account, no period rule
        {"ZZZ", US1, "0", "Brak symbolu formularza ZZZ", "0"},
        {"PIT4R", "99101010100000000000000000", "26M02", "nieprawidłowy rachunek dla formularza PIT4R", "26M02"},
        {"INNE", "99101010100000000000000000", "0", "", "0"},
    };
    for (auto& p : przypadki) {
        // The period goes in by reference and can come back changed: KARTA, which allows no
        // period, refuses 26M02 and empties it. The other rows must leave it as it was, refused or
        // not.
        QString okres = p.okres;
        EXPECT_EQ(SprawdzFormularzPlatnosci(QString::fromLatin1(p.symbol), p.rachunek, okres), p.odpowiedz) << p.symbol;
        EXPECT_EQ(okres, p.okresPo) << p.symbol;
    }
}

// The rules depend on the clock. From 2018 an individual account passes with four empty titles and
// the old shared account is refused, so this part must run before the clock is moved back.
TEST_F(Kontrole, PrzelewZUS) {
    struct {
        QString rachunek;
        QString t1, t2, t3, t4;
        QString odpowiedz;
    } od2018[] = {
        {QStringLiteral("83600000020260017000000001"), "", "", "", "", ""},
        {ZUS, "", "", "", "", QStringLiteral("ZUS od 1 stycznia 2018 roku obowiązują rachunki indywidualne")},
    };
    for (auto& p : od2018) {
        QString r = p.rachunek, t1 = p.t1, t2 = p.t2, t3 = p.t3, t4 = p.t4;
        EXPECT_EQ(SprawdzPrzelewZUS(r, t1, t2, t3, t4), p.odpowiedz);
    }

    // A day before 2018 makes the shared account acceptable again, and with it the checks of the
    // four titles.
    ustawZegar(QDateTime(QDate(2017, 6, 1), QTime(9, 0)));
    // The check digit is right: the weights 6, 5, 7, 2, 3, 4, 5, 6, 7 give 169, and 169 mod 11 =
    // 4, the last digit. Rows with this number therefore fail, if they do, on a later title.
    const QString nip = QStringLiteral("5260250274");
    // t1 is the NIP, t2 a document letter with its number, t3 a contribution letter, six digits of
    // year and month and a two-digit declaration number, t4 the decision number. The letter of t2
    // may be lower case, that of t3 may not. For S and M the number runs from 01 to 89; D and T
    // take a fixed set, so 02 and the single digit of T2017051 fail. D99999902 is refused for its
    // number, not for month 99. E needs t4, M must not have it.
    struct {
        QString t1, t2, t3, t4;
        QString odpowiedz;
    } przed2018[] = {
        {nip, "P44051401359", "S201705", "", "Numer deklaracji powinien być od 01 do 89 jest "},
        {nip, "P44051401359", "S20170501", "", ""},
        {"123", "P44051401359", "S20170501", "", "Zły Nip: 123"},
        {nip, "p44051401358", "S20170501", "", "Zły PESEL: 44051401358"},
        {nip, "R123456786", "S20170501", "", "Zły REGON: 123456786"},
        {nip, "X1", "S20170501", "", "Nieznany typ drugiego dokumentu X"},
        {nip, "2", "S20170501", "", "Zły numer paszportu: "},
        {nip, "P44051401359", "s20170501", "", "Nieznany typ składki s"},
        {nip, "P44051401359", "B19980501", "D1", "Rok deklaracji powinien być większy od 1998 jest 1998"},
        {nip, "P44051401359", "B20171301", "D1", "Miesiąc deklaracji powinien być od 01 do 12 jest 13"},
        {nip, "P44051401359", "D99999902", "D1", "Numer deklaracji musi przyjmować wartości  01, 40, 51, 70 lub 80"},
        {nip, "P44051401359", "E00000040", "", "Numer decyzji/umowy/tytułu wykonawczego nie może być pusty"},
        {nip, "P44051401359", "M20170590", "", "Numer deklaracji powinien być od 01 do 89 jest 90"},
        {nip, "P44051401359", "M20170501", "D1", "Numer decyzji/umowy/tytułu wykonawczego powinien być pusty"},
        {nip, "P44051401359", "T2017051", "D1", "Numer deklaracji musi przyjmować wartości  01, 40, 51, 70 lub 80"},
    };
    for (auto& p : przed2018) {
        QString r = ZUS, t1 = p.t1, t2 = p.t2, t3 = p.t3, t4 = p.t4;
        EXPECT_EQ(SprawdzPrzelewZUS(r, t1, t2, t3, t4), p.odpowiedz) << qPrintable(p.t3);
    }
}

TEST(SprawdzMPS, SumaKontrolnaIPytanie) {
    auto& dialogi = zainstalujDialogi();
    // Body 1234567890: 123456789000 mod 97 = 6, check digits 98 - 6 = 92.
    EXPECT_TRUE(SprawdzMPS(QStringLiteral("/MPS/921234567890")));
    EXPECT_TRUE(dialogi.pokazane.empty());
    // Answers are used up one per question, in order. They line up with the four calls below, so
    // adding or moving a call shifts which answer it gets.
    dialogi.odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Tak, Odpowiedz::Nie, Odpowiedz::Nie};
    EXPECT_FALSE(SprawdzMPS(QStringLiteral("/MPS/861234567890")));   // wrong digits, No
    EXPECT_TRUE(SprawdzMPS(QStringLiteral("/MPS/861234567890")));    // wrong digits, Yes
    EXPECT_FALSE(SprawdzMPS(QStringLiteral("/MPS/12345678")));       // 8 characters or fewer
    EXPECT_FALSE(SprawdzMPS(QStringLiteral("/MPS/92123456789A")));   // not a number
    // Each faulty title asked exactly once. The assertion stops the test before the elements are
    // read if the count differs.
    ASSERT_EQ(dialogi.pokazane.size(), 4u);
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Zła suma kontrolna\nZapisać ?"));
    EXPECT_EQ(dialogi.pokazane[0].przyciski, Przyciski::TakNie);
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Pytanie);
}

TEST(SprawdzMPS, CyfryKontrolnePonizejDziesieciuZZerem) {
    auto& dialogi = zainstalujDialogi();
    // Find a body whose remainder is 91 or more: the check digits then start with "0".
    for (int body = 1000000; body < 1001000; ++body) {
        const QString cialo = QString::number(body);
        int r = 0;
        // Taking the remainder digit by digit keeps r below 97, so the product never overflows
        // however long the body is. The two zeros stand where the check digits would go.
        for (QChar c : cialo + QStringLiteral("00")) r = (r * 10 + c.digitValue()) % 97;
        // Remainders 89 to 96 give 98 - r from 9 down to 2, the results that need a leading zero.
        // Body 1000000 leaves 81 and each next one adds 3, so 1000003 with 90 is the first kept
        // and the title is /MPS/081000003.
        if (r < 89) continue;
        // The width of 2 with "0" as fill is the point of the test: a bare 8 would shift the body
        // by one character and shorten the title to the refused length of 8.
        const QString cyfry = QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(cyfry.startsWith(QLatin1Char('0')));
        EXPECT_TRUE(SprawdzMPS(QStringLiteral("/MPS/") + cyfry + cialo));
        break;
    }
    EXPECT_TRUE(dialogi.pokazane.empty());
}

// The check reads the current row of the open recordset and stops at the first bad character, so a
// row with two bad titles shows one dialog. Polish letters and "&" in the recipient's name pass.
TEST_F(Kontrole, ZnakiNazwITytulow) {
    auto& dialogi = zainstalujDialogi();
    wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 5}, {"Nazwa_odbiorcy_1", "żółw & syn"},
                                               {"Tytul_1", "ZA \"TOWAR\""}, {"Tytul_2", "A|B"}}));
    db::Recordset rs;
    rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy"));
    EXPECT_FALSE(SprawdzZnaki(rs));
    // The new values are set in the recordset and not saved; the check sees them at once. Both
    // titles must be cleaned, since either bad character alone would refuse the row.
    rs.setValue(QStringLiteral("Tytul_1"), QStringLiteral("ZA TOWAR"));
    rs.setValue(QStringLiteral("Tytul_2"), QStringLiteral("FV 1/2026, 2/2026"));
    EXPECT_TRUE(SprawdzZnaki(rs));
    rs.setValue(QStringLiteral("Nazwa_nadawcy_2"), QStringLiteral("UL. KRÓTKA_1"));
    EXPECT_FALSE(SprawdzZnaki(rs));
    // Two dialogs for three calls: the accepted row in the middle showed none.
    ASSERT_EQ(dialogi.pokazane.size(), 2u);
    // The titles taken together, from the end: "|" comes after the quote.
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Niedozwolony znak w tytule |\nPrzelew numer:5"));
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Wykrzyknik);
    EXPECT_EQ(dialogi.pokazane[1].tekst, QStringLiteral("Niedozwolony znak w nazwie nadawcy: _\nPrzelew numer:5"));
    rs.Close();
}
