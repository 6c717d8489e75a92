// The currency order record: a new order's defaults and numbering, and the cost codes.
#include "BazaZlecenDewizowych.h"
#include "orders/ZlecenieDewizowe.h"

#include <gtest/gtest.h>

namespace klient::test {
namespace {

using namespace zlecenia;

class NoweZlecenieTest : public BazaZlecenTest {
protected:
    void SetUp() override {
        BazaZlecenTest::SetUp();
        Globalne& g = G();
        g.WybranyRachunek = RachunekA;
        g.NazwaNadawcy1 = QStringLiteral("FIRMA TESTOWA");
        g.NazwaNadawcy2 = QString();
        g.NazwaNadawcy3 = QStringLiteral("00-950 WARSZAWA");
        g.TytulPrzelewu1 = QStringLiteral("FAKTURA 1");
        g.TytulPrzelewu2 = QStringLiteral("CZESC 2");
        g.TytulPrzelewu3 = QString();
    }
};

TEST_F(NoweZlecenieTest, NewOrderCarriesTheDefaultsAndSavesWithThem) {
    G().PamietajTytul = true;
    db::Recordset& rs = kolejka();
    // Only fills a new row in the recordset; it reaches the table with Update, after the caller
    // has added the payee.
    NoweZlecenie(baza(), rs);
    rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("MUSTER GMBH"));
    rs.Update();

    EXPECT_EQ(liczba("SELECT COUNT(*) FROM Zlecenia"), 1);
    // The client number, stored as text.
    EXPECT_EQ(tekst("SELECT Klient FROM Zlecenia"), "13");
    EXPECT_EQ(tekst("SELECT Rachunek_nadawcy FROM Zlecenia"), RachunekA);
    EXPECT_EQ(tekst("SELECT Nazwa_nadawcy_1 FROM Zlecenia"), "FIRMA TESTOWA");
    EXPECT_TRUE(wartosc("SELECT Nazwa_nadawcy_2 FROM Zlecenia").isNull());
    EXPECT_EQ(tekst("SELECT Nazwa_nadawcy_3 FROM Zlecenia"), "00-950 WARSZAWA");
    EXPECT_EQ(tekst("SELECT Szczegoly_platnosci_1 FROM Zlecenia"), "FAKTURA 1");
    EXPECT_EQ(tekst("SELECT Szczegoly_platnosci_2 FROM Zlecenia"), "CZESC 2");
    EXPECT_EQ(tekst("SELECT Szczegoly_platnosci_3 FROM Zlecenia"), "");
    EXPECT_EQ(tekst("SELECT Autoryzacje FROM Zlecenia"), "  /  ");
    // Both dates are the fixed day the tests run on, so the expected text can be constant.
    EXPECT_EQ(tekst("SELECT Data_wyslania FROM Zlecenia"), "2026-03-15");
    EXPECT_EQ(tekst("SELECT Data_przygotowania FROM Zlecenia"), "2026-03-15");
    EXPECT_EQ(tekst("SELECT Waluta || '|' || Kraj || '|' || Nazwa_bank_wys FROM Zlecenia"), "EUR|Niemcy|BANK TESTOWY S.A.");
    // Packs three columns into one number: Statut 1, Wyslij 0 and Numer_transmisji 0 give 100, so
    // a new order is active but not marked for sending.
    EXPECT_EQ(liczba("SELECT Statut * 100 + Wyslij * 10 + Numer_transmisji FROM Zlecenia"), 100);
    // 0 * 10 + 1: the domestic costs fall on the sender and the foreign ones on the payee, the
    // pair that kosztyZFlag turns into SHA.
    EXPECT_EQ(liczba("SELECT Koszty_krajowe_bene * 10 + Koszty_zagraniczne_bene FROM Zlecenia"), 1);
    // The form prints type 2 as "normalna".
    EXPECT_EQ(liczba("SELECT TypPlatnosci FROM Zlecenia"), 2);
    EXPECT_EQ(liczba("SELECT Kwota FROM Zlecenia"), 0);
    EXPECT_EQ(liczba("SELECT Operator FROM Zlecenia"), 2);
}

TEST_F(NoweZlecenieTest, RememberedTitleNeedsTheSettingAndAFirstLine) {
    struct Przypadek {
        bool pamietaj;
        QString pierwsza;
    };
    // Each case lacks one of the two conditions. The second title line stays set throughout, yet
    // it must not be taken over alone.
    for (const Przypadek& c : {Przypadek{false, QStringLiteral("FAKTURA 1")}, Przypadek{true, QString()}}) {
        G().PamietajTytul = c.pamietaj;
        G().TytulPrzelewu1 = c.pierwsza;
        db::Recordset& rs = kolejka();
        NoweZlecenie(baza(), rs);
        EXPECT_EQ(rs.tekst(QStringLiteral("Szczegoly_platnosci_1")), "");
        EXPECT_EQ(rs.tekst(QStringLiteral("Szczegoly_platnosci_2")), "") << c.pamietaj;
        // Drops the unsaved row, so the next case starts without a pending one.
        rs.CancelUpdate();
    }
}

TEST_F(NoweZlecenieTest, AbandonedOrderLeavesAGapInTheNumbers) {
    db::Recordset& rs = kolejka();
    NoweZlecenie(baza(), rs);
    // The number is assigned when the order is created, before anything is saved, which is why
    // giving up the order uses it up.
    const qint64 pierwszy = rs.liczba(QStringLiteral("Numer_przelewu"));
    rs.CancelUpdate();
    NoweZlecenie(baza(), rs);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), pierwszy + 1);
    // The counter holds the last number given out, not the next free one.
    EXPECT_EQ(liczba("SELECT Zlecenie FROM Ostatni_Nr_Przelewu"), pierwszy + 1);
}

TEST(KosztyZlecenia, OptionsFlagsAndFileCodes) {
    struct Przypadek {
        bool krajowe, zagraniczne;
        Koszty opcja;
        int kod;
    };
    // The codes start at 5; payee-paid domestic costs add 4 and payee-paid foreign costs add 1, so
    // both together give 5 + 4 + 1 = 10. Payee-paid domestic costs alone have a code, 9, but no
    // matching option.
    for (const Przypadek& c : {Przypadek{true, true, Koszty::BEN, 10}, Przypadek{false, true, Koszty::SHA, 6},
                               Przypadek{true, false, Koszty::Brak, 9}, Przypadek{false, false, Koszty::OUR, 5}}) {
        EXPECT_EQ(kosztyZFlag(c.krajowe, c.zagraniczne), c.opcja);
        EXPECT_EQ(kodKosztow(c.krajowe, c.zagraniczne), c.kod);
        // Brak stands for no option, so there are no flags to turn it back into.
        if (c.opcja == Koszty::Brak) continue;
        // Both flags start out wrong, so one that flagiKosztow fails to set is noticed.
        bool k = !c.krajowe, zg = !c.zagraniczne;
        flagiKosztow(c.opcja, k, zg);
        EXPECT_EQ(k, c.krajowe);
        EXPECT_EQ(zg, c.zagraniczne);
    }
}

TEST(UsunKonceLinii, RemovesBreaksAndTurnsNullIntoEmptyText) {
    EXPECT_EQ(UsunKonceLinii(QVariant()), "");
    // Breaks are removed without a blank in their place, so "UL. X" and "MIASTO" run together.
    EXPECT_EQ(UsunKonceLinii(QStringLiteral("BANK\r\nUL. X\nMIASTO")), "BANKUL. XMIASTO");
}

} // namespace
} // namespace klient::test
