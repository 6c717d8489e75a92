// Deleting an account on one terminal (a process of its own) while another takes transfer
// numbers and saves transfers between the deletion's portions: the other never waits, and
// the deleting process killed at each kind of point of the deletion, then the next start of a
// terminal (or the deletion asked again where the account is still there) leaves what one
// clean run leaves. After a kill the account is either whole or gone from the list.
#include "accounts/UsuniecieRachunku.h"

#include "BazaRachunkow.h"
#include "PracaWPorcjach.h"
#include "StanZapytan.h"
#include "WstawWiersz.h"
#include "db/PorcjeZapisu.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"
#include "transfers/Numeracja.h"

#include <QFile>
#include <gtest/gtest.h>

#include <set>

using namespace klient;
using namespace klient::test;

namespace {

constexpr int kPorcja = 3;   // rows of a portion

class UsuniecieRachunkuTest : public BazaRachunkowTest {
public:
    static constexpr const char* kUsuwany = A;

protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
        const QString a = QLatin1String(A), b = QLatin1String(B);
        // Eleven operations of A over four days (one of them under an older internal
        // number), two of B, current operations of both.
        for (int i = 0; i < 10; ++i)
            operacja(1, a, QStringLiteral("2026-03-0%1").arg(1 + i / 3), 100 + i, 1000 + i);
        operacja(7, a, QStringLiteral("2026-03-02"), 5, 5);
        operacja(2, b, QStringLiteral("2026-03-01"), 7, 7);
        operacja(2, b, QStringLiteral("2026-03-04"), 8, 15);
        biezaca(a, 500);
        biezaca(b, 600);
        baza().wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (9, '2026-01-01', 5)"));
        db::Env().reset();
        wzor = katalog() + QStringLiteral("/wzor.mdb");
        ASSERT_TRUE(QFile::rename(katalog() + QStringLiteral("/tqklient.mdb"), wzor));
    }
    void TearDown() override {
        db::ustawPorcjeZapisu(0);
        BazaRachunkowTest::TearDown();
    }

    // What a run leaves of the account's tables, the stamped days and the journal's lines of
    // the deletion, as text.
    static QString stan(db::Polaczenie& p) {
        return StanZapytan(p, {"SELECT Numer, NrRach, Rachunek, Data_ksiegowania, Kwota FROM Wyciagi ORDER BY Numer",
                               "SELECT Rachunek, Kwota FROM Biezace ORDER BY rowid",
                               "SELECT NrRach, Rachunek FROM Rachunki ORDER BY NrRach",
                               "SELECT NrRach, Numer FROM RachunkiDostepne ORDER BY NrRach, Numer", "SELECT * FROM RachunkiUsuwane",
                               "SELECT * FROM ZmianyWyciagowWlasne",
                               "SELECT DISTINCT NrRach, Data_ksiegowania FROM ZmianyWyciagow WHERE Zmiana > 5 ORDER BY 1, 2",
                               "SELECT Tresc FROM Dziennik WHERE Tresc LIKE 'Usunięcie rachunku%'"});
    }

    struct Przebieg {
        QString stan;
        bool zabity = false;
        int przejsc = 0;   // the points the deletion passed (its portions, twice each, and one)
    };

    // One run on a fresh copy of the database: the deletion ended at its k-th point, this
    // terminal taking a number and saving a transfer at each pause; then, when it was
    // killed, this terminal's next start (or, with the account still listed, the deletion
    // again).
    Przebieg przebieg(int k) {
        const QString plik = katalog() + QStringLiteral("/przebieg%1.mdb").arg(k);
        db::Polaczenie inny;   // this terminal
        OtworzKopieBezCzekania(inny, wzor, plik, kluczTestowy());
        Przebieg w;
        std::set<int> numery;
        {
            ProcesTerminala usuwajacy("TerminalUsuwajacy.*", "usuwanie", plik, katalog() + QStringLiteral("/usuwajacy"));
            int przerw = 0;
            w.zabity = ZlecPraceWPorcjach(usuwajacy, "usun " + QByteArray::number(k), [&] {
                const int numer = przelewy::DajNumerPrzelewu(inny);
                EXPECT_GT(numer, 0);
                db::wTransakcji(inny, [&] {
                    WstawWiersz(inny, QStringLiteral("Przelewy"), {{"Numer_przelewu", numer}, {"NrRach", 2}, {"Kwota", 100}});
                });
                numery.insert(numer);
            }, przerw);
            w.przejsc = 2 * przerw;
        }
        // Killed: the account is whole (its history and the record untouched) or gone.
        const bool jest = inny.wartosc(QStringLiteral("SELECT COUNT(*) FROM Rachunki WHERE NrRach = 1")).toInt() == 1;
        EXPECT_EQ(inny.wartosc(QStringLiteral("SELECT COUNT(*) FROM Wyciagi WHERE Rachunek = ?"), {QLatin1String(A)}).toInt() == 11
                      && inny.wartosc(QStringLiteral("SELECT COUNT(*) FROM RachunkiUsuwane")).toInt() == 0,
                  jest);
        if (w.zabity) {
            // The next start of this terminal, or its operator deleting the account again.
            db::Env().ustawBaze(plik, kluczTestowy());
            db::ustawPorcjeZapisu(kPorcja);
            if (jest) rachunki::UsunRachunek(db::Env().dbBaza(), QLatin1String(A), 1);
            else db::DokonczUsuwanieHistorii(db::Env().dbBaza());
            db::ustawPorcjeZapisu(0);
            db::Env().reset();
        }
        EXPECT_EQ(inny.wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy")).toInt(), static_cast<int>(numery.size()));
        w.stan = stan(inny);
        return w;
    }

    QString wzor;
};

// The deleting terminal: "usun <k>" deletes account A (number 1), ended at once at the
// k-th point it passes (0: none); after each portion it answers "przerwa" and goes on at
// the next order.
TEST(TerminalUsuwajacy, Pomocnik) {
    if (ProcesTerminala::rola() != "usuwanie") GTEST_SKIP() << "only as the other terminal";
    db::Env().ustawBaze(ProcesTerminala::plikBazy(), kluczTestowy());
    db::ustawPorcjeZapisu(kPorcja);
    ObsluzPraceWPorcjach([](const PunktPracy& punkt) {
        db::ustawAkcjePunktu("usuniecie-rachunku", punkt);
        rachunki::UsunRachunek(db::Env().dbBaza(), QLatin1String(UsuniecieRachunkuTest::kUsuwany), 1);
    });
}

TEST_F(UsuniecieRachunkuTest, KilledDuringTheDeletionThenFinishedLeavesWhatOneCleanRunLeaves) {
    const Przebieg czysty = przebieg(0);
    ASSERT_FALSE(czysty.zabity);
    // Eleven rows in portions of three: four portions, the point before the first commit.
    ASSERT_EQ(czysty.przejsc, 8);
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral("7|2026-03-02|")));
    // Killed in the account's own transaction, inside the first portion, after the second
    // one's commit, inside the last one (which takes the record away) and after it.
    for (const int k : {1, 2, 5, 8, 9}) {
        SCOPED_TRACE(k);
        const Przebieg z = przebieg(k);
        EXPECT_TRUE(z.zabity);
        EXPECT_EQ(z.stan, czysty.stan);
    }
}

} // namespace
