// Current operations, acquiring counterparties, the transfer forms of single operations
// and the printouts over every listed account.
#include "accounts/Biezace.h"
#include "accounts/PozyskajKontrahentow.h"
#include "accounts/WydrukiRachunkow.h"

#include "BazaRachunkow.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;
using namespace klient::rachunki;

// Exercises booked and current operations end to end: filtering and summing, turning payments into
// counterparties, filling transfer forms and printing across a list of accounts. The tests insert
// rows through the fixture's helpers, then open them with a dat call on db::Env() and hand the
// matching rsdat recordset to the code under test, so the rows have to be written before that
// call. Several checks read the recordset's position afterwards, because callers share the cursor
// with the code they call. Printing goes through the hooks in Uslugi(), which a test replaces to
// record or fail the calls.
class OperacjeTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
    }
    void TearDown() override {
        // Hooks installed by a test capture its local vectors by reference, and those are gone
        // once the test body ends. Emptying the hooks here keeps a later call from reaching them.
        Uslugi() = {};
        BazaRachunkowTest::TearDown();
    }
};

TEST_F(OperacjeTest, BiezaceSaldoISuma) {
    const QString a = QLatin1String(A);
    biezaca(a, -10000);
    biezaca(a, 0);
    biezaca(QLatin1String(B), 777700);
    biezaca(a, 2550);
    db::Env().datBiezace();
    db::Recordset& b = db::Env().rsdatBiezace();
    // The filter drops B's 777700, which would otherwise swamp the totals; the zero operation
    // still counts as a record, hence three rows.
    FiltrujBiezace(b, a);
    EXPECT_EQ(b.RecordCount(), 3);
    const Kwota saldo = Kwota::zGroszy(100000);
    // Adds the signed amounts to the balance: 1000.00 - 100.00 + 0.00 + 25.50 = 925.50. The cursor
    // ends on the first row.
    const Kwota razem = SaldoZBiezacymi(b, saldo);
    EXPECT_EQ(razem, Kwota::zGroszy(92550));
    EXPECT_EQ(b.AbsolutePosition(), 1);
    EXPECT_EQ(TytulBiezacych(a, razem), QStringLiteral("Operacje bieżące ") + a + QStringLiteral("   <saldo    925,50>"));
    // Splits the same rows by sign, so the debit total wn comes back positive. Unlike
    // SaldoZBiezacymi, it leaves the cursor on the last row.
    const SumaBiezacych s = SumujBiezace(b);
    EXPECT_EQ(s.ma, Kwota::zGroszy(2550));
    EXPECT_EQ(s.wn, Kwota::zGroszy(10000));
    EXPECT_EQ(b.AbsolutePosition(), 3);
    // The text takes the balance before current operations, not razem: 25.50 - 100.00 gives
    // -74.50, and 1000.00 - 74.50 gives the closing 925.50. Passing razem would count the
    // operations twice.
    EXPECT_EQ(TekstSumyBiezacych(s, saldo),
              QStringLiteral("Suma operacji bieżących \r\n-   74,50\r\nWN \r\n   100,00\r\nMA \r\n   25,50\r\n"
                             "Saldo końcowe rachunku \r\n   925,50"));
    // An apostrophe in the account is a value.
    FiltrujBiezace(b, QStringLiteral("1' OR '1'='1"));
    EXPECT_EQ(b.RecordCount(), 0);
}

// Twelve operations give two new counterparties. Each rejected row breaks one condition and keeps
// the other fields acceptable, so a dropped condition shows up as a higher count.
TEST_F(OperacjeTest, PozyskanieKontrahentow) {
    const QString a = QLatin1String(A);
    const QString nowy = QStringLiteral("77102010260000042270207777");
    // The fields are QVariant so that a title can be a database null, which is a different case
    // from an empty text. The dashed account is 26 characters long, so a length check alone would
    // let it through.
    struct Wiersz {
        qint64 kwotaGr;
        QVariant rachunek;
        QVariant tytul;
        QVariant nazwa;
    } wiersze[] = {
        {-1000, nowy, "FV 1", "NOWY ODBIORCA"},                                 // taken
        {-2000, nowy, "FV 2", "NOWY ODBIORCA"},                                 // same account: once
        {1000, "88102010260000042270208888", "WPŁATA", "KTOŚ"},                 // a credit
        {0, "88102010260000042270208888", "ZERO", "KTOŚ"},                      // zero
        {-1000, "PL88102010260000042270208888", "FV", "Z KRAJEM"},              // 28 characters
        {-1000, "88-10201026000004227020888", "FV", "Z MYŚLNIKIEM"},            // a dash
        {-1000, "88101010230000042270208888", "FV", "NBP"},                     // sort code 10101023
        {-1000, "89102010260000042270208888", "/TI/123", "URZĄD"},              // tax transfer
        {-1000, "90102010260000042270208888", QVariant(), "BEZ TYTUŁU"},        // title without value
        {-1000, "91102010260000042270208888", "FV", ""},                        // empty name
        {-1000, "92102010260000042270209292", "FV", "ZNANY KRAJOWY"},           // already a domestic one
        {-1000, "93102010260000042270209393", "FV", "ZNANY ZUS"},               // known, but not domestic
    };
    for (const auto& w : wiersze)
        operacja(1, a, "2026-03-01", w.kwotaGr, 0,
                 {{"Rachunek_odbiorcy", w.rachunek}, {"Tytul_1", w.tytul}, {"Nazwa_odbiorcy_1", w.nazwa},
                  {"Nazwa_odbiorcy_2", "UL. NOWA 1"}});
    // Only a counterparty of Typ 0 stops an account from being taken again. The second one has Typ
    // 1, so its account is added a second time, now as Typ 0.
    wstaw(QStringLiteral("Kontrahenci"), {{"Typ", 0}, {"Nazwa_1", "ZNANY"}, {"Rachunek", "92102010260000042270209292"},
                                          {"Numer_kontrahenta", 1}});
    wstaw(QStringLiteral("Kontrahenci"), {{"Typ", 1}, {"Nazwa_1", "ZUS"}, {"Rachunek", "93102010260000042270209393"},
                                          {"Numer_kontrahenta", 2}});
    // Holds the last number given out, so the first new counterparty gets 40 + 1 = 41.
    baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Kontrahent = 40"));
    db::Env().datWyciagi(1, QStringLiteral("2026-01-01"), QStringLiteral("2026-03-31"));
    db::Recordset& r = db::Env().rsdatWyciagi();
    EXPECT_EQ(PozyskajKontrahentow(r, baza()), 2);
    EXPECT_TRUE(r.AbsolutePosition() == r.RecordCount());
    db::Recordset k;
    // Numbers 1 and 2 belong to the rows inserted above, so this condition leaves just the
    // acquired ones, in the order they were numbered.
    k.Open(baza(), QStringLiteral("SELECT * FROM Kontrahenci WHERE Numer_kontrahenta > 2 ORDER BY Numer_kontrahenta"));
    ASSERT_EQ(k.RecordCount(), 2);
    EXPECT_EQ(k.tekst("Rachunek"), nowy);
    EXPECT_EQ(k.liczba("Numer_kontrahenta"), 41);
    // The bank's sort code is the eight digits after the two check digits: 77 10201026 0000...
    EXPECT_EQ(k.tekst("Bank_otrzymujacy"), QStringLiteral("10201026"));
    EXPECT_EQ(k.tekst("Nazwa_1"), QStringLiteral("NOWY ODBIORCA"));
    EXPECT_EQ(k.tekst("Nazwa_2"), QStringLiteral("UL. NOWA 1"));
    EXPECT_EQ(k.tekst("Kraj"), QStringLiteral("POLAND"));
    EXPECT_EQ(k.tekst("NIP"), QStringLiteral("0"));
    EXPECT_EQ(k.liczba("Typ"), 0);
    // Not the operation's date, which is 2026-03-01.
    EXPECT_EQ(k.data("Data"), QDate(2026, 3, 15));
    k.MoveNext();
    EXPECT_EQ(k.tekst("Rachunek"), QStringLiteral("93102010260000042270209393"));
    // Run again: nothing new.
    EXPECT_EQ(PozyskajKontrahentow(r, baza()), 0);
}

// One operation is run through two form builders, which differ in the account they choose, in how
// they squeeze blanks and in the signature.
TEST_F(OperacjeTest, FormatkiOperacji) {
    const QString a = QLatin1String(A);
    operacja(1, a, "2026-03-02", -5000, 0,
             {{"Nazwa_odbiorcy_1", "A"}, {"Nazwa_odbiorcy_4", "B"}, {"Tytul_1", "T  1"}, {"Tytul_2", "T2"},
              {"MPS", "12345678901234567890123456"}, {"Rachunek_odbiorcy", "R"}, {"DataNadania", QVariant()},
              {"Nazwa_nadawcy_1", "N"}, {"Rachunek_nadawcy", a}, {"Numer_zbiorowki", "9001"}});
    db::Env().datWyciagi(1, QStringLiteral("2026-01-01"), QStringLiteral("2026-03-31"));
    // Blanks are squeezed until single ones remain, in the names as well as in the title, where "T
    // 1" and "T2" become "T 1 T2".
    const Formatka f = FormatkaWyciagu(db::Env().rsdatWyciagi());
    EXPECT_EQ(f.odbiorca, QStringLiteral("A B"));
    // A filled MPS takes precedence over Rachunek_odbiorcy here; FormatkaOkresu below takes "R"
    // from the same row.
    EXPECT_EQ(f.rachunekOdbiorcy, QStringLiteral("12345678901234567890123456"));
    EXPECT_EQ(f.kwota, Kwota::zGroszy(-5000));
    EXPECT_EQ(f.tytul, QStringLiteral("T 1 T2"));
    EXPECT_FALSE(f.bezNoty);
    // DataNadania is null, so the date after "nadany" is left blank while the wording stays.
    EXPECT_EQ(f.podpis, QStringLiteral(" (księgowany 2026-03-02 nadany )"));
    const Formatka o = FormatkaOkresu(db::Env().rsdatWyciagi());
    EXPECT_EQ(o.odbiorca, QStringLiteral("A  B"));   // A, two empty lines, B: two blanks stay after one pass
    EXPECT_EQ(o.rachunekOdbiorcy, QStringLiteral("R"));
    EXPECT_EQ(o.podpis, QStringLiteral(" (księg. 2026-03-02)"));

    biezaca(a, 100, {{"Data", "2026-03-14"}, {"Rachunek_odbiorcy", "R2"}});
    db::Env().datBiezace();
    const Formatka b = FormatkaBiezacej(db::Env().rsdatBiezace());
    EXPECT_EQ(b.rachunekOdbiorcy, QStringLiteral("R2"));
    EXPECT_EQ(b.podpis, QStringLiteral(" (księg. 2026-03-14)"));
}

TEST_F(OperacjeTest, WydrukiWszystkichRachunkow) {
    std::vector<Formatka> formatki;
    std::vector<std::pair<int, int>> wyciagi;
    Uslugi().DrukujFormatke = [&](const Formatka& f) { formatki.push_back(f); };
    Uslugi().WyciagNumer2Format = [&](int numer, int rok, bool wedlugKwoty, bool pokaz) {
        EXPECT_TRUE(wedlugKwoty);
        EXPECT_FALSE(pokaz);
        wyciagi.emplace_back(numer, rok);
    };
    // Account 1 has one operation on the tested day and one a day later, so a printout that
    // ignored the end of the period would produce a third form.
    operacja(1, QLatin1String(A), "2026-03-02", -5000, 0, {{"Numer_wyc", 7}});
    operacja(1, QLatin1String(A), "2026-03-03", 100, 0, {{"Numer_wyc", 8}});
    operacja(2, QLatin1String(B), "2026-03-02", 100, 0, {{"Numer_wyc", 3}});
    operacja(5, QLatin1String(E), "2026-03-02", 100, 0, {{"Numer_wyc", 4}});   // not in operator 2's list
    // Both accounts are booked up to a day later than the one asked for, so the statement has to
    // be looked up among the operations. The dates are set before the list is opened, so its rows
    // already carry them.
    baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Data_ksiegowania = '2026-03-03' WHERE NrRach IN (1, 2)"));
    db::Env().datRachunki(QStringLiteral("2"));
    db::Recordset& lista = db::Env().rsdatRachunki();
    lista.MoveFirst();
    EXPECT_EQ(DrukujOperacjeOkresu(lista, QDate(2026, 3, 2), QDate(2026, 3, 2)), 2);
    EXPECT_EQ(formatki.size(), 2u);
    EXPECT_EQ(lista.AbsolutePosition(), 1);   // the user's row, not the walk's last

    // Standing on the second row tells a restored position apart from a cursor simply left at the
    // start.
    lista.MoveFirst();
    lista.MoveNext();
    const qint64 byl = lista.liczba("NrRach");
    // Account 1's latest booking up to the day is its statement 7 of that day; account 2 has
    // statement 3 on the day; the others have no booking date.
    EXPECT_EQ(WszystkieWyciagi(lista, QDate(2026, 3, 2), true), 2);
    // Pairs are kept in call order: account 2's statement 3 goes out before account 1's statement
    // 7. Statement 8, booked on 2026-03-03, must not appear.
    EXPECT_EQ(wyciagi, (std::vector<std::pair<int, int>>{{3, 2026}, {7, 2026}}));
    EXPECT_EQ(lista.liczba("NrRach"), byl);
    // A failing printout is reported to the caller, and the list's row comes back.
    Uslugi().WyciagNumer2Format = [](int, int, bool, bool) { throw std::runtime_error("drukarka"); };
    EXPECT_THROW(WszystkieWyciagi(lista, QDate(2026, 3, 2), true), std::runtime_error);
    EXPECT_EQ(lista.liczba("NrRach"), byl);
}
