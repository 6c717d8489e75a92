// New rows of every kind, and starting a new transfer from the list.
#include "transfers/DodajPrzelew.h"
#include "transfers/NowyPrzelew.h"

#include "BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

// Fixture for new rows. The code under test takes its input from the global state G(), so each
// value set here can surface in a column of the new row, and the tests change G() between calls to
// switch a case.
class NowyPrzelewTest : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        auto& g = G();
        g.NumerOperatora = 2;
        g.NumerBanku = QStringLiteral("10201026");
        g.NazwaBanku1 = QStringLiteral("PKO BP");
        g.WybranyRachunek = QStringLiteral("11102010260000042270201111");
        g.WybranyNrRach = 4;
        g.WalutaWybranegoRachunku = QStringLiteral("PLN");
        g.NazwaNadawcy1 = QStringLiteral("FIRMA");
        // Two spaces, not an empty text, to show that a line of blanks counts as having no
        // content.
        g.NazwaNadawcy2 = QStringLiteral("  ");
        g.NazwaNadawcy3 = QStringLiteral("UL. KRÓTKA 1");
        g.TytulPrzelewu1 = QStringLiteral("T1");
        g.TytulPrzelewu2 = QStringLiteral("T2");
        g.TytulPrzelewu3 = QStringLiteral("T3");
        g.TytulPrzelewu4 = QStringLiteral("T4");
        g.PamietajTytul = true;
        // The counter holds the last number given, so the first new row gets 42.
        baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 41"));
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy"));
    }
    void TearDown() override {
        // The recordset reads from the base fixture's database, so it is closed before the base
        // part is torn down.
        rs.Close();
        BazaPrzelewowTest::TearDown();
    }
    // The kind travels through G().TrybOkna, not as an argument. Afterwards the recordset stands
    // on the added row, which is why the tests can read its columns directly.
    void nowy(int rodzaj) {
        G().TrybOkna = rodzaj;
        NowyPrzelew(rs);
    }
    QString t(const char* k) { return rs.tekst(QLatin1String(k)); }
    db::Recordset rs;
};

TEST_F(NowyPrzelewTest, KolumnyWspolneIZwyklyPrzelew) {
    nowy(rodzajNowego::Przelew);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 42);
    EXPECT_EQ(t("Nazwa_odbiorcy_1"), QStringLiteral("1"));
    EXPECT_EQ(rs.kwota(QStringLiteral("Kwota")), Kwota());
    EXPECT_EQ(rs.liczba(QStringLiteral("Statut")), 1);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_transmisji")), 0);
    EXPECT_FALSE(rs.flaga(QStringLiteral("Wyslij")));
    EXPECT_TRUE(rs.flaga(QStringLiteral("Elixir")));
    EXPECT_TRUE(rs.flaga(QStringLiteral("Zamknieta")));
    EXPECT_EQ(t("Autoryzacje"), QStringLiteral("  /  "));
    // Zus marks the kind of row: a space for a plain transfer, "Z" for a ZUS payment and "V" for a
    // split payment.
    EXPECT_EQ(t("Zus"), QStringLiteral(" "));
    EXPECT_EQ(rs.data(QStringLiteral("Data_wyslania")), QDate(2026, 3, 15));
    EXPECT_EQ(rs.liczba(QStringLiteral("NrRach")), 4);
    // Rule S: a blank sender line stays NULL.
    EXPECT_EQ(t("Nazwa_nadawcy_1"), QStringLiteral("FIRMA"));
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Nazwa_nadawcy_2")));
    EXPECT_EQ(t("Nazwa_nadawcy_3"), QStringLiteral("UL. KRÓTKA 1"));
    EXPECT_EQ(t("Tytul_4"), QStringLiteral("T4"));
}

// The kinds run one after another on one recordset and share G(), so their order matters: the
// split payment wipes the remembered title and has to come after the plain transfer that still
// expects T3.
TEST_F(NowyPrzelewTest, PresetyRodzajow) {
    G().NumerPaczki = 7;
    nowy(rodzajNowego::Zus);
    EXPECT_EQ(rs.liczba(QStringLiteral("NumerPaczki")), 7);
    EXPECT_FALSE(rs.flaga(QStringLiteral("Zamknieta")));
    EXPECT_EQ(t("Zus"), QStringLiteral("Z"));
    // The same eight digits follow the check digits in the individual ZUS account that the title
    // checks accept.
    EXPECT_EQ(rs.liczba(QStringLiteral("Bank_odbiorca")), 60000002);
    EXPECT_EQ(t("Nazwa_odbiorcy_1"), QStringLiteral("ZUS"));
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Tytul_1")));   // the remembered title is not used
    EXPECT_EQ(t("Nazwa_nadawcy_3"), QStringLiteral("UL. KRÓTKA 1"));

    nowy(rodzajNowego::Lokata);
    EXPECT_EQ(t("Modul_2"), QStringLiteral("L"));
    // A deposit stays in the user's own bank, so number and name come from NumerBanku and
    // NazwaBanku1 in G(), the number converted from text.
    EXPECT_EQ(rs.liczba(QStringLiteral("Bank_odbiorca")), 10201026);
    EXPECT_EQ(t("Bank_2"), QStringLiteral("PKO BP"));
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Nazwa_nadawcy_1")));

    // The moved clock makes the dates checkable: the order starts the next day at the same hour,
    // 2024-05-11 14:30, and stops one year after that start.
    ustawZegar(QDateTime(QDate(2024, 5, 10), QTime(14, 30)));
    nowy(rodzajNowego::ZlecenieOkresowe);
    EXPECT_EQ(rs.dataCzas(QStringLiteral("DataStart")), QDateTime(QDate(2024, 5, 11), QTime(14, 30)));
    EXPECT_EQ(rs.dataCzas(QStringLiteral("DataStop")), QDateTime(QDate(2025, 5, 11), QTime(14, 30)));
    EXPECT_EQ(rs.liczba(QStringLiteral("Skok")), 1);

    // With this flag the fourth title line is left NULL instead of getting the remembered T4; the
    // third keeps its text.
    G().NrKontrahentaWTytule = true;
    nowy(rodzajNowego::Przelew);
    EXPECT_EQ(t("Tytul_3"), QStringLiteral("T3"));
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Tytul_4")));

    nowy(rodzajNowego::SplitPayment);
    EXPECT_EQ(t("Zus"), QStringLiteral("V"));
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Tytul_1")));
    EXPECT_TRUE(G().TytulPrzelewu1.isEmpty());   // a split payment clears the remembered title
}

// The period is the previous calendar month, not a number of days back. January 2024 goes to
// 23M12, crossing the year. The 31st is tried before shorter months: 30 days back from 2024-05-31
// is still May, and the title must say 24M04.
TEST_F(NowyPrzelewTest, TytulUrzeduSkarbowegoZaPoprzedniMiesiac) {
    EXPECT_EQ(TytulUrzeduSkarbowego(QDate(2024, 1, 15), QStringLiteral("VAT7")), QStringLiteral("/TI/N/OKR/23M12/SFP/VAT7/TXT/"));
    EXPECT_EQ(TytulUrzeduSkarbowego(QDate(2024, 5, 31), QStringLiteral("VAT7")), QStringLiteral("/TI/N/OKR/24M04/SFP/VAT7/TXT/"));
    EXPECT_EQ(TytulUrzeduSkarbowego(QDate(2024, 3, 31), QStringLiteral("PIT4R")), QStringLiteral("/TI/N/OKR/24M02/SFP/PIT4R/TXT/"));
    // The same title through a new row, with the fixture's clock at 2026-03-15 giving 26M02.
    nowy(rodzajNowego::UrzadSkarbowy);
    EXPECT_EQ(t("Tytul_1"), QStringLiteral("/TI/N/OKR/26M02/SFP/VAT7/TXT/"));
    EXPECT_EQ(t("Tytul_2"), QString());
    EXPECT_EQ(rs.liczba(QStringLiteral("Bank_odbiorca")), 0);
    EXPECT_EQ(t("Nazwa_odbiorcy_1"), QStringLiteral("Urząd Skarbowy"));
    EXPECT_TRUE(rs.jestNull(QStringLiteral("Nazwa_nadawcy_3")));   // line 1 only
}

// Adds the two windows that starting a transfer may open, replaced by callbacks, so the tests can
// see whether the account choice and the editor were reached.
class DodajPrzelewTest : public NowyPrzelewTest {
protected:
    void SetUp() override {
        NowyPrzelewTest::SetUp();
        auto& g = G();
        g.ListaDoWyslania = true;
        g.NowyRekord = true;
        g.TrybOkna = rodzajNowego::Przelew;
        g.RodzajPrzelewu = QStringLiteral("Przelew");
        // Counts the calls and then hands over to the default choice, so the flow goes on as it
        // would without the counter.
        okna.wybierzRachunek = [&](db::Recordset& r, const QString& z) {
            ++wyborow;
            DomyslnyWyborRachunku(r, z);
        };
        // Keeps the form's name instead of opening it. An empty edytor means that the editor was
        // not reached.
        okna.otworzEdytor = [&](const QString& f) { edytor = f; };
    }
    OknaNowegoPrzelewu okna;
    int wyborow = 0;
    QString edytor;
};

// Two of the three accounts are inactive, which leaves one candidate and nothing to ask. The
// account's Poufne flag reaches the row, and its sender lines replace the ones in G(), where the
// second was blank.
TEST_F(DodajPrzelewTest, JedenAktywnyRachunekBezWyboru) {
    rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {2}, {{"Poufne", true}});
    rachunek(QStringLiteral("22102010260000042270202222"), 2, false, {2});
    rachunek(QStringLiteral("33102010260000042270203333"), 3, false, {2});
    EXPECT_EQ(DodajPrzelew(rs, okna), -1);
    EXPECT_EQ(wyborow, 0);
    EXPECT_EQ(edytor, QStringLiteral("frmPrzelew"));
    EXPECT_EQ(t("Rachunek_nadawcy"), QStringLiteral("11102010260000042270201111"));
    EXPECT_TRUE(rs.flaga(QStringLiteral("Poufne")));
    EXPECT_EQ(t("Nazwa_nadawcy_2"), QStringLiteral("UL. DŁUGA 5"));
}

// With several active accounts the choice is made once, and the default one picks the account
// marked Domyslny although it is second in the list.
TEST_F(DodajPrzelewTest, KilkaRachunkowDomyslnyIAnulowanyWybor) {
    rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {2});
    rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {2}, {{"Domyslny", true}});
    rachunek(QStringLiteral("33102010260000042270203333"), 3, true, {2});
    DodajPrzelew(rs, okna);
    EXPECT_EQ(wyborow, 1);
    EXPECT_EQ(t("Rachunek_nadawcy"), QStringLiteral("22102010260000042270202222"));

    // The first call has already added a row and set edytor, so the count is kept and the name
    // cleared before the cancelled attempt is judged.
    const int wierszy = rs.RecordCount();
    edytor.clear();
    // An empty WybranyRachunek is the sign of a cancelled choice: no row may be added and no
    // editor opened.
    okna.wybierzRachunek = [](db::Recordset&, const QString&) { G().WybranyRachunek.clear(); };   // cancelled
    DodajPrzelew(rs, okna);
    EXPECT_EQ(rs.RecordCount(), wierszy);
    EXPECT_TRUE(edytor.isEmpty());
}

// The first two calls are refused with a message, one for lack of an account and one for a bank
// number of four digits instead of eight, and neither may leave a row behind.
TEST_F(DodajPrzelewTest, KomunikatyIWlasnyRachunek) {
    auto& dialogi = zainstalujDialogi();
    DodajPrzelew(rs, okna);                       // no account at all
    rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {2});
    G().NumerBanku = QStringLiteral("1020");
    DodajPrzelew(rs, okna);
    EXPECT_EQ(dialogi.teksty(), QStringList({QStringLiteral("Brak rachunków z których można robić przelewy"),
                                             QStringLiteral("Nie uzupełnione parametry banku w parametrach programu")}));
    EXPECT_EQ(rs.RecordCount(), 0);

    // To another own account: the target is the other account, its lines the recipient's.
    G().NumerBanku = QStringLiteral("10201026");
    // This account is inactive, so it cannot be the sender, yet it can receive: the active one
    // stays the source without a choice.
    rachunek(QStringLiteral("22102010260000042270202222"), 2, false, {2}, {{"Nazwa_nadawcy_1", "DRUGI RACHUNEK"}});
    G().TrybOkna = rodzajNowego::Wlasny;
    G().RodzajPrzelewu = QStringLiteral("Własny");
    DodajPrzelew(rs, okna);
    EXPECT_EQ(edytor, QStringLiteral("frmPrzelew"));
    EXPECT_EQ(t("Rachunek_odbiorcy"), QStringLiteral("22102010260000042270202222"));
    EXPECT_EQ(t("Nazwa_odbiorcy_1"), QStringLiteral("DRUGI RACHUNEK"));
    // The recipient counts as already picked, since it was filled in from the other account.
    EXPECT_TRUE(G().WybranoKontrahenta);
}
