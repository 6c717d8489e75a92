/*
 * Checks bank account numbers and bank lookups against a Banki table of three banks. The fixture
 * copies a model database, makes it the shared one and fills the table. The tests then call
 * functions that find the bank through that shared environment and hand the corrected account or
 * bank name back through reference arguments. Messages land in scripted dialogs that record them,
 * so the record is cleared before a call and read after it. The lookups share one result set,
 * whose open state and current row are left to the caller.
 */
#include "common/Banki.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "BazaWzorcowa.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace klient;

namespace {
const QString PKO = QStringLiteral("10201026");     // Akt_Iban empty: the ordinary rule
const QString MBANK = QStringLiteral("11402004");   // Akt_Iban 2: NRB only
const QString ING = QStringLiteral("10501012");     // Akt_Iban 0
const QString NRB_PKO = QStringLiteral("61102010260000000000000000");
const QString NRB_MBANK = QStringLiteral("57114020040000300201234567");
const QString NRB_INNEGO = QStringLiteral("57114020040000300201234567");   // mBank's NRB offered with PKO's code
const char* DLUGOSC = "Zła długość rachunku IBAN";
const char* SUMA = "Zły numer rachunku, suma kontrolna w rachunku IBAN";
} // namespace

class Banki : public test::KlientTest {
protected:
    // The file must be copied before ustawBaze names it, and dodaj needs the connection that this
    // sets up. A failed ASSERT here makes GoogleTest skip the test body, so no test runs with d
    // still null.
    void SetUp() override {
        KlientTest::SetUp();
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        ASSERT_TRUE(test::kopiaWzorcaBazy(plik, "klucz"));
        db::Env().reset();
        db::Env().ustawBaze(plik, "klucz");
        dodaj(PKO, QStringLiteral("PKO BP"), QVariant());
        dodaj(MBANK, QStringLiteral("mBank"), 2);
        dodaj(ING, QStringLiteral("ING"), 0);
        d = &test::zainstalujDialogi();
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }
    // The values are bound, so a bank's name may hold quotes. The invalid QVariant passed for PKO
    // leaves Akt_Iban empty, a different case from the 0 stored for ING.
    void dodaj(const QString& numer, const QString& nazwa, const QVariant& akt) {
        db::Env().dbBaza().wykonaj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa, Akt_Iban) VALUES (?, ?, ?)"),
                                   {numer, nazwa, akt});
    }
    test::ScriptedDialogs* d = nullptr;
};

TEST_F(Banki, NrbCheckDigitsAndForms) {
    // wynik is 1 for an accepted NRB, 2 for a number left to the old form and 0 for a refusal.
    // potem is the account after the call, because SprawdzNRB trims it, strips PL and raises
    // letters in place. A null komunikat means that no message may appear.
    struct Przypadek {
        QString rachunek; QString kod; int wynik; QString potem; bool prefiks; const char* komunikat; Ikona ikona;
    };
    // The check digits come from the bank and account digits followed by 2521 for PL and 00. For
    // 10201026 and sixteen zeros that leaves 37 modulo 97, and 98 - 37 = 61. Two rows reach the
    // ends of the range: remainder 96 gives 02 and remainder 0 gives 98. A PL prefix settles the
    // form by itself: with the code 99999999 the prefixed number returns 1, the bare one 2.
    const Przypadek przypadki[] = {
        {QStringLiteral(" pl") + NRB_PKO + QStringLiteral(" "), PKO, 1, NRB_PKO, true, nullptr, Ikona::Brak},
        {NRB_PKO, PKO, 1, NRB_PKO, false, nullptr, Ikona::Brak},
        {NRB_MBANK, MBANK, 1, NRB_MBANK, false, nullptr, Ikona::Brak},
        // Akt_Iban 2: the prefix stays and the 28 characters fail the length test.
        {QStringLiteral("PL") + NRB_MBANK, MBANK, 0, QStringLiteral("PL") + NRB_MBANK, false, DLUGOSC, Ikona::Wykrzyknik},
        // Akt_Iban 2: never the old form.
        {QStringLiteral("1234"), MBANK, 0, QStringLiteral("1234"), false, DLUGOSC, Ikona::Wykrzyknik},
        // Blanks inside the number stay and spoil its length.
        {QStringLiteral("PL61 1020 1026 0000 0000 0000 0000"), PKO, 0, QStringLiteral("61 1020 1026 0000 0000 0000 0000"), true, DLUGOSC, Ikona::Wykrzyknik},
        // Another bank's code inside: the old form, not tested further.
        {NRB_INNEGO, PKO, 2, NRB_INNEGO, false, nullptr, Ikona::Brak},
        {QString(), PKO, 2, QString(), false, nullptr, Ikona::Brak},
        // Check digits 00, 01 and 99 are never right; nor is a wrong one.
        {QStringLiteral("00") + NRB_PKO.mid(2), PKO, 0, QStringLiteral("00") + NRB_PKO.mid(2), false, SUMA, Ikona::Stop},
        {QStringLiteral("01") + NRB_PKO.mid(2), PKO, 0, QStringLiteral("01") + NRB_PKO.mid(2), false, SUMA, Ikona::Stop},
        {QStringLiteral("99") + NRB_PKO.mid(2), PKO, 0, QStringLiteral("99") + NRB_PKO.mid(2), false, SUMA, Ikona::Stop},
        {QStringLiteral("62") + NRB_PKO.mid(2), PKO, 0, QStringLiteral("62") + NRB_PKO.mid(2), false, SUMA, Ikona::Stop},
        {QStringLiteral("02102010260000000000000092"), PKO, 1, QStringLiteral("02102010260000000000000092"), false, nullptr, Ikona::Brak},
        {QStringLiteral("98102010260000000000000013"), PKO, 1, QStringLiteral("98102010260000000000000013"), false, nullptr, Ikona::Brak},
        // A letter among the digits fails the check digits.
        {QStringLiteral("61102010260000000000000a00"), PKO, 0, QStringLiteral("61102010260000000000000A00"), false, SUMA, Ikona::Stop},
        // A bank missing from the directory: the ordinary rule.
        {NRB_PKO, QStringLiteral("99999999"), 2, NRB_PKO, false, nullptr, Ikona::Brak},
        {QStringLiteral("PL") + NRB_PKO, QStringLiteral("99999999"), 1, NRB_PKO, true, nullptr, Ikona::Brak},
    };
    for (const auto& p : przypadki) {
        d->pokazane.clear();
        QString r = p.rachunek;
        bool prefiks = false;
        EXPECT_EQ(SprawdzNRB(r, p.kod, prefiks, true), p.wynik) << p.rachunek.toStdString();
        EXPECT_EQ(r, p.potem) << p.rachunek.toStdString();
        EXPECT_EQ(prefiks, p.prefiks) << p.rachunek.toStdString();
        if (p.komunikat) {
            // Fatal, because the next lines read pokazane[0], which exists only if a message came.
            ASSERT_EQ(d->teksty(), QStringList{QString::fromUtf8(p.komunikat)}) << p.rachunek.toStdString();
            EXPECT_EQ(d->pokazane[0].ikona, p.ikona);
            EXPECT_EQ(d->pokazane[0].tytul, G().TytulProgramu);
        } else {
            EXPECT_TRUE(d->pokazane.empty()) << p.rachunek.toStdString();
        }
    }
    // Without messages nothing is shown; a prefix flag set by the caller stays set.
    QString r = QStringLiteral("99") + NRB_PKO.mid(2);
    bool prefiks = true;
    d->pokazane.clear();
    EXPECT_EQ(SprawdzNRB(r, PKO, prefiks, false), 0);
    EXPECT_TRUE(prefiks);
    EXPECT_TRUE(d->pokazane.empty());
}

// An account in the old form becomes sort code, hyphen, account. The limit applies to that
// completed text: 8 + 1 + 25 = 34 characters pass, while the 26 digits of another bank's NRB make
// 35 and are refused. On such a refusal the caller gets the account back without the sort code in
// front.
TEST_F(Banki, SprawdzRachunekCompletesTheOldFormAndNeverCutsIt) {
    const QString dlugi30 = QStringLiteral("123456789012345678901234567890");
    struct Przypadek { QString rachunek; QString kod; bool ok; QString potem; QString komunikat; };
    // The sort code is tested before the account is touched: under a bad code the blanks and the
    // pl stay, while a blank account under a good code comes back empty. An account that already
    // starts with its sort code and hyphen does not get them twice.
    const Przypadek przypadki[] = {
        {QStringLiteral("pl") + NRB_PKO, PKO, true, NRB_PKO, QString()},
        {QStringLiteral(" 12345 "), PKO, true, PKO + QStringLiteral("-12345"), QString()},
        {PKO + QStringLiteral("-777"), PKO, true, PKO + QStringLiteral("-777"), QString()},
        {dlugi30.left(25), PKO, true, PKO + QStringLiteral("-") + dlugi30.left(25), QString()},   // 34 exactly
        // An old form that outgrows 34 characters is refused and left whole.
        {dlugi30, PKO, false, dlugi30,
         QStringLiteral("Uwaga za długi numer rachunku\r") + PKO + QStringLiteral("-") + dlugi30},
        {NRB_INNEGO, PKO, false, NRB_INNEGO,
         QStringLiteral("Uwaga za długi numer rachunku\r") + PKO + QStringLiteral("-") + NRB_INNEGO},
        // An empty account is refused.
        {QStringLiteral("   "), PKO, false, QString(), QStringLiteral("Brak numeru rachunku")},
        {QStringLiteral("99") + NRB_PKO.mid(2), PKO, false, QStringLiteral("99") + NRB_PKO.mid(2), QString::fromUtf8(SUMA)},
        // An unknown or malformed sort code: refused silently, the account untouched.
        {QStringLiteral(" pl1 "), QStringLiteral("99999999"), false, QStringLiteral(" pl1 "), QString()},
        {QStringLiteral(" pl1 "), QStringLiteral("1020102"), false, QStringLiteral(" pl1 "), QString()},
        {QStringLiteral(" pl1 "), QStringLiteral("1020102A"), false, QStringLiteral(" pl1 "), QString()},
    };
    for (const auto& p : przypadki) {
        d->pokazane.clear();
        QString r = p.rachunek;
        EXPECT_EQ(SprawdzRachunek(r, p.kod, true), p.ok) << p.rachunek.toStdString();
        EXPECT_EQ(r, p.potem) << p.rachunek.toStdString();
        if (p.komunikat.isEmpty()) {
            EXPECT_TRUE(d->pokazane.empty()) << p.rachunek.toStdString();
        } else {
            EXPECT_EQ(d->teksty(), QStringList{p.komunikat}) << p.rachunek.toStdString();
        }
        EXPECT_LE(r.size(), 34);
    }
    QString r = dlugi30;
    d->pokazane.clear();
    EXPECT_FALSE(SprawdzRachunek(r, PKO, false));
    EXPECT_TRUE(d->pokazane.empty());
}

TEST_F(Banki, LookupsAndTheSharedResultSet) {
    // A reference to the shared set, so its open state and current row show what the lookup
    // functions did to it.
    db::Recordset& rs = db::Env().rsdatBanki();
    QString nazwa = QStringLiteral("bez zmian");
    EXPECT_EQ(NazwaBanku(PKO), QStringLiteral("PKO BP"));
    EXPECT_EQ(NazwaBanku(QStringLiteral("12345678")), QString());
    EXPECT_EQ(NazwaBanku(QString()), QString());
    EXPECT_FALSE(JestBank(QStringLiteral("1020102"), nazwa));
    EXPECT_FALSE(JestBank(QStringLiteral("1020102X"), nazwa));
    EXPECT_FALSE(JestBank(QStringLiteral("12345678"), nazwa));
    EXPECT_EQ(nazwa, QStringLiteral("bez zmian"));
    EXPECT_TRUE(JestBank(ING, nazwa));
    EXPECT_EQ(nazwa, QStringLiteral("ING"));
    EXPECT_FALSE(rs.otwarty());   // opened for each lookup and closed again

    // A set the caller holds open stays open, on the found row or past its end.
    db::Env().datBanki();
    // mBank was inserted second and is still the last row, so the set is not in insertion order;
    // 11402004 is the highest of the three numbers.
    rs.MoveLast();
    EXPECT_EQ(NazwaBanku(QString()), QString());
    EXPECT_EQ(rs.tekst(QStringLiteral("Numer")), MBANK);   // "" looks nothing up
    EXPECT_TRUE(JestBank(ING, nazwa));
    ASSERT_TRUE(rs.otwarty());
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa")), QStringLiteral("ING"));
    // A code that is looked up and not found leaves the open set past its end, so a caller holding
    // it has no current row to read afterwards.
    EXPECT_EQ(NazwaBanku(QStringLiteral("1234 678")), QString());
    EXPECT_TRUE(rs.Eof());
    QString r = NRB_PKO;
    EXPECT_TRUE(SprawdzRachunek(r, PKO, true));
    EXPECT_TRUE(rs.otwarty());
    EXPECT_EQ(rs.tekst(QStringLiteral("Numer")), PKO);
    rs.Close();

    // An empty directory: nothing is a bank, and NRBs follow the ordinary rule.
    db::Env().dbBaza().wykonaj(QStringLiteral("DELETE FROM Banki"));
    EXPECT_EQ(NazwaBanku(PKO), QString());
    r = QStringLiteral("PL") + NRB_MBANK;
    bool prefiks = false;
    // While mBank's row existed, this same prefixed number was refused for its length under
    // Akt_Iban 2. Without the row PL is stripped and the check digits decide.
    EXPECT_EQ(SprawdzNRB(r, MBANK, prefiks, true), 1);
    EXPECT_FALSE(rs.otwarty());
}
