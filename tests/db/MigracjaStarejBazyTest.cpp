// Databases of older versions, with rows in them, migrate to the current tables and keep
// their rows: values carried through temporary columns survive, fixed-length text comes
// back padded, amounts stay whole ten-thousandths, counters number the rows there.
#include "BazaTestowa.h"

using namespace klient;
using namespace klient::test;

namespace {

// Fixture for the row-keeping tests. Each test builds an old database with utworz, puts rows in
// with wstaw while the old tables stand, runs migrujDoKonca, and then reads single values back
// with odczytaj.
class MigracjaStarejBazyTest : public BazaTestowa {
protected:
    // Uses EXPECT rather than ASSERT, so a wrong version or schema is reported and the test still
    // goes on to check the rows.
    void migrujDoKonca() {
        EXPECT_EQ(migruj(), 126);
        EXPECT_EQ(wersja(), "126");
        porownajSchemat(schematDocelowy(), opisSchematu(p));
    }
    // Pads on the QString, before the change to UTF-8, so n counts characters and not bytes: a
    // Polish letter takes one place of the width. Text longer than n comes back whole, not cut.
    static std::string dopelnij(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' ')).toStdString(); }
};

TEST_F(MigracjaStarejBazyTest, FromVersion13) {
    utworz(13);
    // The two transmission numbers differ, so the 5 read after the migration can only have come
    // from Numer_transmisji_2. The amount 12345600 stands for 1234.56 in ten-thousandths.
    wstaw("Przelewy", {{"Kwota", qint64(12345600)}, {"Numer_przelewu", 7}, {"Tytul_1", "Zapłata za fakturę"},
                       {"Data_wyslania", "2026-03-01"}, {"Numer_transmisji", 0}, {"Numer_transmisji_2", 5}});
    wstaw("Hasla", {{"Haslo", "abc"}, {"Numer", 1}, {"Operator", "ADMIN"}, {"Prawo1", 1}});
    wstaw("Dziennik", {{"Data", "2026-03-02"}, {"Czas", "10:00:00"}, {"Operator", 1}, {"Tresc", "Zmiana kwoty"}});
    wstaw("Dziennik", {{"Data", "2026-03-02"}, {"Czas", "10:00:01"}, {"Operator", 1}, {"Tresc", "Druga"}});
    wstaw("Kontrahenci", {{"Nazwa_1", "Firma"}, {"Bank_2", "Bank Śląski"}, {"Numer_kontrahenta", 3}});
    // This row has no Bank_2, to show that a missing text stays NULL and does not become a run of
    // spaces.
    wstaw("Kontrahenci", {{"Nazwa_1", "Druga"}, {"Numer_kontrahenta", 4}});
    wstaw("Parametry", {{"Parametr", "Numer banku"}, {"Wartosc", "10205555"}});
    wstaw("Wyciagi", {{"Kwota", qint64(-5000)}, {"Data_waluty", "2026-02-27"}});
    wstaw("Wyciagi", {{"Kwota", qint64(10000)}, {"Data_waluty", "2026-02-28"}});
    wstaw("Autoryzacje", {{"Nazwa", "Kowalski"}, {"K1", 1}, {"K25", 1}, {"Numer", 1}, {"Dlugosc_pinu", 4}});
    wstaw("Banki", {{"Nazwa", "Bank"}, {"Numer", "10205555"}});
    migrujDoKonca();

    // typeof is part of the check because a column turned to floating point would still hold an
    // equal number; it would read "real 12345600.0".
    EXPECT_EQ(odczytaj("SELECT typeof(Kwota) || ' ' || Kwota FROM Przelewy"), "integer 12345600");
    EXPECT_EQ(odczytaj("SELECT Tytul_1 FROM Przelewy"), "Zapłata za fakturę");
    // Arrival date from the sending date; the answering transmission as the sending one.
    EXPECT_EQ(odczytaj("SELECT Data_dotarcia || ' ' || Numer_transmisji || ' ' || NumerPaczki || ' ' || Zamknieta FROM Przelewy"),
              "2026-03-01 5 0 1");

    EXPECT_EQ(odczytaj("SELECT Operator FROM Hasla"), dopelnij("ADMIN", 20));
    EXPECT_EQ(odczytaj("SELECT Haslo FROM Hasla"), dopelnij("abc", 100));
    // Only Prawo1 was stored; the other rights get their values on the way. In SQLite, joining
    // NULL with || makes the whole result NULL, so the columns expected to be empty go through
    // ifnull and show as a dash: Prawo16, Prawo20 and Prawo25.
    EXPECT_EQ(odczytaj("SELECT Prawo1 || Prawo15 || ifnull(Prawo16, '-') || Prawo17 || Prawo18 || Prawo19 || "
                    "ifnull(Prawo20, '-') || Prawo22 || Prawo23 || Prawo24 || ifnull(Prawo25, '-') FROM Hasla"),
              "11-111-111-");
    EXPECT_EQ(odczytaj("SELECT Data FROM Hasla"), "2026-03-15 10:20:30");

    // The inner query fixes the order in which group_concat meets the rows. Lp must follow the
    // order of the entries, 10:00:00 before 10:00:01. The padding is stripped here, and its width
    // of 80 is checked on the next line.
    EXPECT_EQ(odczytaj("SELECT group_concat(Lp || '=' || rtrim(Tresc), '|') FROM (SELECT * FROM Dziennik ORDER BY Lp)"),
              "1=Zmiana kwoty|2=Druga");
    EXPECT_EQ(odczytaj("SELECT Tresc FROM Dziennik WHERE Lp = 1"), dopelnij("Zmiana kwoty", 80));

    // The IDs are counted from 1 and not copied: the two rows had 3 and 4 as Numer_kontrahenta.
    EXPECT_EQ(odczytaj("SELECT group_concat(ID || '=' || ifnull(Bank_2, '-'), '|') FROM Kontrahenci"),
              "1=Bank Śląski|2=-");
    EXPECT_EQ(odczytaj("SELECT WARTOSC FROM Parametry"), dopelnij("10205555", 255));
    // DataNadania is filled from Data_waluty, and the negative amount keeps its sign.
    EXPECT_EQ(odczytaj("SELECT group_concat(Numer || '=' || Kwota || '@' || DataNadania, '|') FROM Wyciagi"),
              "1=-5000@2026-02-27|2=10000@2026-02-28");
    // NrRach and Szef were not given on insert and must read 0. A NULL in either would make the
    // whole joined text NULL.
    EXPECT_EQ(odczytaj("SELECT K1 || ' ' || Dlugosc_pinu || ' ' || NrRach || ' ' || Szef FROM Autoryzacje"),
              "1 4 0 0");
    EXPECT_EQ(odczytaj("SELECT bank_id FROM Banki"), "1");

    // The counters go on from the rows that were there.
    wstaw("Kontrahenci", {{"Nazwa_1", "Trzecia"}, {"Numer_kontrahenta", 5}});
    // Two rows were numbered by the migration, so the next insert must get 3; a counter starting
    // again from 1 could not give it.
    EXPECT_EQ(odczytaj("SELECT max(ID) FROM Kontrahenci"), "3");
}

TEST_F(MigracjaStarejBazyTest, FromVersion43AccountsGoToEveryOperator) {
    utworz(43);
    // Accounts 1, 2, 3 and one without a number; two operators; transfers from them.
    const struct { const char* id; QVariant nr; const char* rachunek; } konta[] = {
        {"C", 3, "R3"}, {"A", 1, "R1"}, {"D", QVariant(), "R4"}, {"B", 2, "R2"}};
    // The accounts go in as C, A, D, B, so the numbering checked below cannot come out right by
    // following the order of insertion.
    for (const auto& k : konta)
        wstaw("Rachunki", {{"Identyfikator", k.id}, {"NrRach", k.nr}, {"Rachunek", k.rachunek},
                           {"Nazwa", QString(QStringLiteral("Konto ") + k.id).leftJustified(150)}});
    // Operator 2 goes in before operator 1 for the same reason.
    wstaw("Hasla", {{"Numer", 2}});
    wstaw("Hasla", {{"Numer", 1}});
    wstaw("Przelewy", {{"Rachunek_nadawcy", "R2"}, {"Numer_przelewu", 1}});
    // Written in lower case on purpose: it must still find account R3 and get its number 3.
    wstaw("Przelewy", {{"Rachunek_nadawcy", "r3"}, {"Numer_przelewu", 2}});
    wstaw("Przelewy", {{"Rachunek_nadawcy", "R4"}, {"Numer_przelewu", 3}});
    migrujDoKonca();

    // Three numbered accounts times two operators give six rows, with LP running by account and
    // then by operator: LP 3 is account 2 for operator 1. The account without a number gives no
    // row.
    EXPECT_EQ(odczytaj("SELECT group_concat(LP || ':' || NrRach || '/' || Numer || '/' || Zaznacz, ' ') "
                    "FROM (SELECT * FROM RachunkiDostepne ORDER BY LP)"),
              "1:1/1/0 2:1/2/0 3:2/1/0 4:2/2/0 5:3/1/0 6:3/2/0");
    // Account D, which had no number, is no longer among the accounts.
    EXPECT_EQ(odczytaj("SELECT group_concat(Identyfikator || rtrim(Nazwa), '|') FROM (SELECT * FROM Rachunki ORDER BY NrRach)"),
              "AKonto A|BKonto B|CKonto C");
    // The transfer from R4 stays, but its NrRach is NULL because that account had no number to
    // give.
    EXPECT_EQ(odczytaj("SELECT group_concat(Numer_przelewu || '=' || ifnull(NrRach, '-'), ' ') FROM Przelewy"),
              "1=2 2=3 3=-");
}

TEST_F(MigracjaStarejBazyTest, FromVersion64TextsCarriedThroughTemporaryColumns) {
    utworz(64);
    // All sixteen digits must come back, which a passage through a floating-point number could not
    // promise.
    wstaw("Typy_lokat", {{"Numer", 1}, {"Subkonto", "1234567890123456"}});
    wstaw("FormularzeUS", {{"Symbol", "PIT4R"}, {"Rodzaj", "A"}});
    wstaw("RachKontr", {{"Rachunek", "R1"}, {"Rodzaj", "B"}});
    wstaw("RachKontr", {{"Rachunek", "R2"}, {"Rodzaj", "C"}});
    wstaw("Hasla", {{"Haslo", "tajne"}, {"Numer", 1}});
    wstaw("Zlecenia", {{"Kwota", qint64(99990000)}, {"Nazwa_bank_ot_2", "Bank w Gdańsku"}});
    migrujDoKonca();

    EXPECT_EQ(odczytaj("SELECT Subkonto FROM Typy_lokat"), "1234567890123456");
    EXPECT_EQ(odczytaj("SELECT Symbol || '/' || Rodzaj FROM FormularzeUS"), "PIT4R/A");
    // The rows had no Numer; they are numbered 1 and 2 in the order they were put in.
    EXPECT_EQ(odczytaj("SELECT group_concat(Numer || Rachunek || Rodzaj, ' ') FROM RachKontr"), "1R1B 2R2C");
    EXPECT_EQ(odczytaj("SELECT Haslo FROM Hasla"), dopelnij("tajne", 100));
    // Orders kept before the payment type existed read the column's default.
    EXPECT_EQ(odczytaj("SELECT Kwota || '/' || Nazwa_bank_ot_2 || '/' || TypPlatnosci FROM Zlecenia"),
              "99990000/Bank w Gdańsku/2");
}

TEST_F(MigracjaStarejBazyTest, FromVersions96And105SettingsKeepEveryCharacter) {
    for (const int od : {96, 105}) {
        SCOPED_TRACE(od);
        // Both versions run in one test, so each round closes the database and builds its tables
        // in a file of its own.
        p.zamknij();
        p.otworz(katalog() + QStringLiteral("/od%1.db").arg(od), "klucz-testowy", true);
        utworz(od);
        // The width of the WARTOSC text at the starting version; the current width is 255 for
        // both.
        const int szerokosc = od == 96 ? 120 : 255;
        // Fills the column to its last place: 119 letters and an X for version 96, 254 and an X
        // for 105. The X shows a cut at the end, and the two-byte letters show a width counted in
        // bytes.
        const QString dluga = QString(szerokosc - 1, QChar(u'ż')) + QLatin1Char('X');
        wstaw("Parametry", {{"Parametr", "Sciezka"}, {"WARTOSC", dluga}});
        wstaw("Dziennik", {{"Operator", 1}, {"Tresc", QStringLiteral("Wpis").leftJustified(80)}, {"IP", "192.0.2.1"}, {"Mac", QStringLiteral("AA").leftJustified(20)}});
        if (od == 105) wstaw("Rachunki", {{"Rachunek", "R1"}, {"NrRach", 1}, {"KodUS", "1471"}, {"JPK", 1}});
        migrujDoKonca();
        // From version 96 the 120 characters gain 135 spaces; from 105 the text is already full
        // and must come back unchanged.
        EXPECT_EQ(odczytaj("SELECT WARTOSC FROM Parametry"), dopelnij(dluga, 255));
        EXPECT_EQ(odczytaj("SELECT rtrim(Tresc) || '/' || IP || '/' || rtrim(Mac) || '/' || Lp FROM Dziennik"),
                  "Wpis/192.0.2.1/AA/1");
        if (od == 105) {
            EXPECT_EQ(odczytaj("SELECT KodUS || '/' || JPK FROM Rachunki"), "1471/1");
        }
    }
}

} // namespace
