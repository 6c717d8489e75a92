// The transfer list's query: filters, header sort, grouping and the package mode, each run
// on a queue of known transfers.
#include "transfers/ZapytanieListy.h"

#include "BazaListy.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

// Each test starts from the same four transfers. Transfers 1 to 3 form the queue. Transfer 4
// already has a transmission number, so it stays outside, although its name, amount and title
// resemble those of transfer 1.
class FiltryListy : public BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        // Amounts are stored in ten-thousandths, so 1235000 is 123,50. The percent sign in the
        // title matters: taken as a wildcard, a search for 100% would also find CZYNSZ 1000 in
        // transfer 2.
        dodaj(1, {{"Nazwa_odbiorcy_1", "ALFA"}, {"Kwota", 1235000}, {"Tytul_1", "FAKTURA 100%"}, {"Operator", 2},
                  {"Data_wyslania", "2026-03-10"}, {"Data_przygotowania", "2026-03-01"}, {"Autoryzacje", "01/  "}});
        dodaj(2, {{"Nazwa_odbiorcy_1", "BETA"}, {"Kwota", 500000}, {"Tytul_1", "CZYNSZ 1000"}, {"Operator", 3},
                  {"Wyslij", true}, {"Zus", "U"}, {"Data_wyslania", "2026-03-20 00:00:00"}, {"Bank_odbiorca", 10901014}});
        // The name carries both an apostrophe and a double quote, so a condition that pasted it
        // into the SQL text would break or match every row. The debit account differs from the
        // other transfers', which the account filter and the grouping rely on.
        dodaj(3, {{"Nazwa_odbiorcy_1", "O'REILLY\" OR 1=1"}, {"Kwota", 250000}, {"Zus", "Z"}, {"Paczka", true},
                  {"NumerPaczki", 40000}, {"Rachunek_odbiorcy", "33105010120000000000000003"}, {"Waluta", "EUR"},
                  {"Rachunek_nadawcy", "99999999999999999999999999"}});
        dodaj(4, {{"Nazwa_odbiorcy_1", "alfa"}, {"Kwota", 1235000}, {"Tytul_1", "FAKTURA 1000"}, {"Numer_transmisji", 7}});
    }
};

TEST_F(FiltryListy, KazdyFiltrZwracaSwojeWiersze) {
    struct {
        const char* opis;
        // Pairs of filter slot and condition, applied in this order. Several pairs must all hold
        // for a row to stay.
        std::vector<std::pair<int, Warunek>> filtry;
        std::vector<int> numery;
    } przypadki[] = {
        {"bez filtru (kolejka)", {}, {1, 2, 3}},
        {"kontrahent, bez wielkości liter", {{filtr::Kontrahent, WarunekKontrahenta(QStringLiteral("Alfa"))}}, {1}},
        {"kontrahent z cudzysłowem i apostrofem", {{filtr::Kontrahent, WarunekKontrahenta(QStringLiteral("O'REILLY\" OR 1=1"))}}, {3}},
        {"rachunek kontrahenta", {{filtr::RachunekKontrahenta, WarunekRachunkuKontrahenta(QStringLiteral("33105010120000000000000003"))}}, {3}},
        {"nasz rachunek", {{filtr::RachunekNasz, WarunekRachunkuNadawcy(QStringLiteral("11102010260000042270201111"))}}, {1, 2}},
        {"daty wysłania z godziną w starym wierszu", {{filtr::DataWyslania, WarunekDatyWyslania(QDate(2026, 3, 17), QDate(2026, 3, 20))}}, {2}},
        {"daty przygotowania", {{filtr::DataPrzygotowania, WarunekDatyPrzygotowania(QDate(2026, 3, 1), QDate(2026, 3, 1))}}, {1}},
        {"zaznaczone", {{filtr::Zaznaczone, WarunekZaznaczonych()}}, {2}},
        {"tekst z procentem dosłownie", {{filtr::Tekst, WarunekTekstuTytulu(QStringLiteral("100%"))}}, {1}},
        {"kwota 123,5", {{filtr::Kwota, WarunekKwoty(*Kwota::zTekstu(QStringLiteral("123,5")))}}, {1}},
        {"urzędy skarbowe", {{filtr::UrzadSkarbowy, WarunekRodzaju(QLatin1Char('U'))}}, {2}},
        {"ZUS", {{filtr::Zus, WarunekRodzaju(QLatin1Char('Z'))}}, {3}},
        {"transza", {{filtr::Transza, WarunekTranszy()}}, {3}},
        {"paczka ponad 16 bitów", {{filtr::Paczka, WarunekPaczki(40000)}}, {3}},
        {"operator", {{filtr::Operator, WarunekOperatora(3)}}, {2}},
        {"bank", {{filtr::NaBank, WarunekBanku(10901014)}}, {2}},
        {"autoryzacje", {{filtr::Autoryzacje, WarunekAutoryzacji(QStringLiteral("01/"))}}, {1}},
        {"dwa filtry naraz", {{filtr::RachunekNasz, WarunekRachunkuNadawcy(QStringLiteral("11102010260000042270201111"))},
                              {filtr::Zaznaczone, WarunekZaznaczonych()}}, {2}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Every case needs a query without the previous case's filters. Otherwise the marked
        // filter, which expects transfer 2, would still be narrowed by the preparation date that
        // only transfer 1 meets.
        otworzKolejke();
        for (const auto& [slot, w] : p.filtry) zapytanie.ustawFiltr(slot, w);
        EXPECT_EQ(zapytanie.maFiltr(), !p.filtry.empty());
        OdswiezListe(zapytanie);
        EXPECT_EQ(numery(), p.numery);
    }
}

TEST_F(FiltryListy, WylaczenieJednegoFiltraZostawiaDrugi) {
    otworzKolejke();
    zapytanie.ustawFiltr(filtr::RachunekNasz, WarunekRachunkuNadawcy(QStringLiteral("11102010260000042270201111")));
    zapytanie.ustawFiltr(filtr::Zaznaczone, WarunekZaznaczonych());
    zapytanie.wylaczFiltr(filtr::Zaznaczone);
    OdswiezListe(zapytanie);
    EXPECT_EQ(numery(), (std::vector<int>{1, 2}));
    // Transfer 2 belongs to operator 3, so this filter hides it. Transfer 3 has another debit
    // account, so its return after the clearing shows that the account filter went while the
    // operator filter stayed.
    zapytanie.ustawFiltr(filtr::Operator, WarunekOperatora(2));
    zapytanie.wyczyscFiltry(true);   // an operator without right 17 keeps his own filter
    OdswiezListe(zapytanie);
    EXPECT_EQ(numery(), (std::vector<int>{1, 3}));
    zapytanie.wyczyscFiltry();
    EXPECT_FALSE(zapytanie.maFiltr());
}

TEST_F(FiltryListy, SortowanieNaglowkiemIGrupowanie) {
    otworzKolejke();
    struct {
        int kolumna;
        // The sorted column's index plus one, negative when descending: column 5 gives 6, then -6.
        // With the bare index, column 0 could not show its direction.
        int stan;
        std::vector<int> numery;
    } kroki[] = {
        {5, 6, {3, 2, 1}},    // Kwota ascending
        {5, -6, {1, 2, 3}},   // again: descending
        {5, 6, {3, 2, 1}},    // and ascending again
        {3, 4, {1, 2, 3}},    // another column always starts ascending (ALFA, BETA, O'REILLY)
    };
    for (const auto& k : kroki) {
        ASSERT_TRUE(zapytanie.sortuj(k.kolumna));
        EXPECT_EQ(zapytanie.kolumnaSortowania(), k.stan);
        OdswiezListe(zapytanie);
        EXPECT_EQ(numery(), k.numery);
    }
    // A column that cannot be sorted by is refused with false.
    EXPECT_FALSE(zapytanie.sortuj(8));
    zapytanie.sortuj(5);                 // Kwota ascending, grouped by the debit account
    zapytanie.ustawGrupowanie(true);
    OdswiezListe(zapytanie);
    // Transfers 1 and 2 share the account starting with 111 and come first, ordered by amount:
    // 50,00 before 123,50. Transfer 3 follows with its 999 account, although its 25,00 is the
    // smallest amount; without grouping it would lead.
    EXPECT_EQ(numery(), (std::vector<int>{2, 1, 3}));
    zapytanie.ustawFiltr(filtr::Zaznaczone, WarunekZaznaczonych());   // a filter returns to the opening order
    zapytanie.wylaczFiltr(filtr::Zaznaczone);
    zapytanie.ustawGrupowanie(false);
    OdswiezListe(zapytanie);
    // Had the amount sort survived the filter change, the order would be 3, 2, 1.
    EXPECT_EQ(numery(), (std::vector<int>{1, 2, 3}));
}

TEST_F(FiltryListy, PaczkaIWarunekOtwierajacegoZParametrem) {
    // The opener's where part with a bound value and a leading AND, as the right-1
    // restriction can leave it; the package and a filter add their own values after it.
    Globalne& g = G();
    g.ZapytanieListy = QStringLiteral("SELECT Przelewy.* FROM Przelewy");
    g.WarunekListy = QStringLiteral(" AND Operator <> ?");
    g.PorzadekListy = QStringLiteral("ORDER BY Numer_przelewu");
    // Parameters are bound by position, so 99 must stay ahead of the package number and any filter
    // values. No transfer belongs to operator 99, so the condition itself excludes nothing.
    g.ParametryListy = {99};
    // The query is built from the globals, so they have to be filled in first.
    ZapytanieListy z = ZapytanieListy::zGlobalnych();
    z.ustawPaczke(40000);
    z.ustawFiltr(filtr::Transza, WarunekTranszy());
    OdswiezListe(z);
    EXPECT_EQ(numery(), (std::vector<int>{3}));
    // Package 0 switches the package mode off. What remains is the opener's own condition, which
    // says nothing about the queue, so transfer 4 is listed too.
    z.ustawPaczke(0);
    z.wylaczFiltr(filtr::Transza);
    OdswiezListe(z);
    EXPECT_EQ(numery(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(FiltryListy, OdswiezenieZostajeNaPrzelewieAlboNaOstatnim) {
    db::Recordset& r = otworzKolejke();
    r.MoveFirst();
    r.MoveNext();   // transfer 2
    EXPECT_EQ(OdswiezListe(zapytanie), 2);
    zapytanie.ustawFiltr(filtr::Zaznaczone, WarunekZaznaczonych());
    EXPECT_EQ(OdswiezListe(zapytanie), 2);
    // An empty condition has to act as removing the filter. If the marked filter stayed, MoveFirst
    // below would land on transfer 2 and the last check would prove nothing.
    zapytanie.ustawFiltr(filtr::Zaznaczone, {});
    OdswiezListe(zapytanie);
    r.MoveFirst();  // transfer 1, which the next filter hides: the last row becomes current
    zapytanie.ustawFiltr(filtr::Operator, WarunekOperatora(3));
    EXPECT_EQ(OdswiezListe(zapytanie), 2);
}

} // namespace
