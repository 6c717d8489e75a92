/*
 * Checks the codes that sign a transfer: DajAutoryzacje makes a person's code from the current
 * row, and AutoryzacjaOK accepts or refuses the signatures stored in it. The fixture puts one
 * transfer in the database and opens it in rs, which both functions work on. A test signs the row,
 * changes a field or the signing rules, and asks again. Refusals are read back from the scripted
 * dialogs.
 */
#include "transfers/AutoryzacjaPrzelewu.h"

#include "BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

class AutoryzacjaPrzelewu : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        // Type 1 makes AutoryzacjaOK look at the signatures; with 0 it accepts an unsigned row.
        G().TypAutoryzacji = 1;
        G().TrybPrzelewow = true;
        rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {2});
        rachunek(QStringLiteral("44114020040000300200300400"), 2, true, {2});
        // Each person is alone in a set, so one signature of person 3 or 7 is enough. The 0 before
        // the set marks the general sets, against the account number 1 used in the last test.
        osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("48213"), 0, {1});
        osoba(7, QStringLiteral("Jan Wiśniewski"), QStringLiteral("90210"), 0, {2});
        osoba(12, QStringLiteral("Ewa Zając"), QStringLiteral("55555"), 0, {3});
        baza().wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = 500"));
        // Amounts are kept in ten-thousandths: 12345000 is 1234.50. Both bank numbers start at 0
        // so that a test can see DajAutoryzacje fill them.
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", 17}, {"Kwota", 12345000},
                                                   {"Tytul_1", "FAKTURA 12/2026"}, {"Bank_nadawca", 0}, {"Bank_odbiorca", 0}}));
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy"));
    }
    void TearDown() override {
        // The recordset is closed before the base class takes its database down.
        rs.Close();
        BazaPrzelewowTest::TearDown();
    }
    // Signs the transfer in slot 1 as the signing dialog does, and saves it.
    void podpisz(int osoba) {
        // DajAutoryzacje also sets fields of the row, the bank numbers and a missing transfer
        // number, so Update must come after it.
        rs.setValue(QStringLiteral("Podpis_1"), DajAutoryzacje(rs, osoba));
        rs.Update();
    }
    db::Recordset rs;
};

// The person's number takes two digits, so 3 gives "03". A bank number is the eight digits after
// the two check digits of an account: 11 10201026 ... gives 10201026.
TEST_F(AutoryzacjaPrzelewu, KodZaczynaSieNumeremOsobyIUstawiaNumeryBankow) {
    const QString kod = DajAutoryzacje(rs, 3);
    EXPECT_EQ(kod.size(), 11);
    EXPECT_TRUE(kod.startsWith(QStringLiteral("03")));
    EXPECT_TRUE(DajAutoryzacje(rs, 12).startsWith(QStringLiteral("12")));
    EXPECT_EQ(rs.liczba(QStringLiteral("Bank_nadawca")), 10201026);
    EXPECT_EQ(rs.liczba(QStringLiteral("Bank_odbiorca")), 10501012);
    EXPECT_EQ(DajAutoryzacje(rs, 3), kod);      // the same transfer and person, the same code
    EXPECT_EQ(DajAutoryzacje(rs, 99), QString()); // no such person
}

// For these two kinds the recipient's bank becomes the sender's 10201026, not the 10501012 of an
// ordinary transfer.
TEST_F(AutoryzacjaPrzelewu, LokataIWyplataBioraNumerBankuNadawcy) {
    for (const char* rodzaj : {"L", "A"}) {
        rs.setValue(QStringLiteral("Zus"), QString::fromLatin1(rodzaj));
        DajAutoryzacje(rs, 3);
        EXPECT_EQ(rs.liczba(QStringLiteral("Bank_odbiorca")), 10201026) << rodzaj;
    }
}

// The number is part of what the code covers, so it has to be given first. The counter stands at
// 500, hence 501, and the final check passes only if the code fits the row with its new number.
TEST_F(AutoryzacjaPrzelewu, PrzelewBezNumeruDostajeGoPrzedKodem) {
    rs.setValue(QStringLiteral("Numer_przelewu"), 0);
    podpisz(3);
    EXPECT_EQ(rs.liczba(QStringLiteral("Numer_przelewu")), 501);
    EXPECT_TRUE(AutoryzacjaOK(rs));
}

// Amount, both accounts and the transfer number are covered by the code; title, recipient's name
// and sending date may change after signing.
TEST_F(AutoryzacjaPrzelewu, ZmianaPolaObjetegoKodemPsujePodpis) {
    podpisz(3);
    ASSERT_TRUE(AutoryzacjaOK(rs));
    struct {
        const char* kolumna;
        QVariant wartosc;
        bool dalejDobry;
    } zmiany[] = {
        {"Kwota", 12355000, false},                                     // 1234.50 -> 1235.50
        {"Rachunek_odbiorcy", "22105010130000000000000001", false},      // another sort code
        {"Rachunek_nadawcy", "44114020040000300200300400", false},       // another own account
        {"Numer_przelewu", 18, false},
        {"Tytul_1", "INNY TYTUL", true},
        {"Nazwa_odbiorcy_1", "KTOS INNY", true},
        {"Data_wyslania", "2026-04-01", true},
    };
    // The changes are not saved: the check reads the row as edited. Putting the old value back and
    // checking again shows that the refusal came from this column alone.
    for (const auto& z : zmiany) {
        const QVariant przed = rs.value(QLatin1String(z.kolumna));
        rs.setValue(QLatin1String(z.kolumna), z.wartosc);
        EXPECT_EQ(AutoryzacjaOK(rs), z.dalejDobry) << z.kolumna;
        rs.setValue(QLatin1String(z.kolumna), przed);
        EXPECT_TRUE(AutoryzacjaOK(rs)) << z.kolumna;
    }
}

TEST_F(AutoryzacjaPrzelewu, KomunikatyOdmowy) {
    // Fresh dialogs start with an empty record, so the count below covers this test's three
    // checks; the accepted one shows no box.
    auto& dialogi = zainstalujDialogi();
    EXPECT_FALSE(AutoryzacjaOK(rs));   // no signature at all
    podpisz(7);                         // person 7 is only in K2, alone: a valid signer
    EXPECT_TRUE(AutoryzacjaOK(rs));
    rs.setValue(QStringLiteral("Rachunek_nadawcy"), QStringLiteral("99999999999999999999999999"));
    EXPECT_FALSE(AutoryzacjaOK(rs));
    // This stops the test before the indexing below if a box is missing.
    ASSERT_EQ(dialogi.pokazane.size(), 2u);
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Zła autoryzacja\rPrzelew numer: 17"));
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Stop);
    // When the debit account is not in the database, the message gains a line naming it.
    EXPECT_EQ(dialogi.pokazane[1].tekst, QStringLiteral("Zła autoryzacja\rPrzelew numer: 17\r"
                                                        "Brak rachunku z którego są przelewy 99999999999999999999999999"));
}

TEST_F(AutoryzacjaPrzelewu, BezAutoryzacjiWszystkoPrzechodzi) {
    // The row is unsigned and would be refused under the type 1 that SetUp sets.
    G().TypAutoryzacji = 0;
    auto& dialogi = zainstalujDialogi();
    EXPECT_TRUE(AutoryzacjaOK(rs));
    EXPECT_TRUE(dialogi.pokazane.empty());
}

TEST_F(AutoryzacjaPrzelewu, RachunekZWlasnymZestawemSprawdzanyTylkoNim) {
    // The 1 gives account 1 a set of its own, which replaces the general ones for it. Person 3
    // could sign alone by the general K1, but here stands only in K7, together with person 7.
    osoba(7, QStringLiteral("Jan Wiśniewski"), QStringLiteral("90210"), 1, {5, 7});
    osoba(3, QStringLiteral("Anna Nowak"), QStringLiteral("48213"), 1, {7});   // only with person 7 here
    podpisz(3);
    EXPECT_FALSE(AutoryzacjaOK(rs));
    rs.setValue(QStringLiteral("Podpis_2"), DajAutoryzacje(rs, 7));
    EXPECT_TRUE(AutoryzacjaOK(rs));   // K5 {7} of the account's own set
}
