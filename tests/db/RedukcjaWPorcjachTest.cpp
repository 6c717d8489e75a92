// The reduction's booked operations go in portions on one terminal (a process of its own)
// while another writes between them without waiting; the reducing process killed at each
// kind of point, then the next start of a terminal leaves what one clean run leaves: the
// period's rows up to the counter recorded gone, each day stamped, the journal line once,
// a row booked later on a day of the period kept. While it works between its portions the
// other terminal sees it at work; killed or done, it does not.
#include "db/Obecnosc.h"
#include "db/PorcjeZapisu.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"
#include "BazaTestowa.h"
#include "PracaWPorcjach.h"
#include "StanZapytan.h"

#include <QFile>
#include <gtest/gtest.h>


using namespace klient;
using namespace klient::db;

namespace {

constexpr int kPorcja = 2;   // rows of a portion

class RedukcjaWPorcjachTest : public test::BazaTestowa {
public:
    static QByteArray kluczTestu() { return klucz(); }

protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        utworz(WersjaAktualna);
        // Seven rows up to the cutoff (one of no account), two after it.
        const std::pair<int, const char*> wiersze[] = {{1, "2026-03-01"}, {1, "2026-03-01"}, {2, "2026-03-01"},
                                                       {1, "2026-03-02"}, {2, "2026-03-02"}, {1, "2026-03-03"},
                                                       {0, "2026-03-02"}, {3, "2026-02-27"}, {2, "2026-03-04"}};
        for (const auto& [nr, dzien] : wiersze)
            test::WstawWiersz(p, QStringLiteral("Wyciagi"),
                              {{"NrRach", nr ? QVariant(nr) : QVariant()}, {"Data_ksiegowania", QLatin1String(dzien)}});
        p.wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (9, '2026-01-01', 5)"));
        wzor = p.sciezka() + QStringLiteral(".wzor");
        p.zamknij();
        ASSERT_TRUE(QFile::rename(katalog() + QStringLiteral("/tqklient.db"), wzor));
    }
    void TearDown() override {
        ustawPorcjeZapisu(0);
        BazaTestowa::TearDown();
    }
    static QString stan(Polaczenie& b) {
        return test::StanZapytan(b, {"SELECT Numer, NrRach, Data_ksiegowania FROM Wyciagi ORDER BY Numer",
                                     "SELECT * FROM WyciagiRedukowane", "SELECT * FROM ZmianyWyciagowWlasne",
                                     "SELECT DISTINCT NrRach, Data_ksiegowania FROM ZmianyWyciagow WHERE Zmiana > 5 ORDER BY 1, 2",
                                     "SELECT Tresc FROM Dziennik ORDER BY rowid"});
    }
    struct Przebieg {
        QString stan;
        bool zabity = false;
        int przejsc = 0;
    };
    // One run on a fresh copy: the reduction ended at its k-th point (0: none), this terminal
    // writing at each pause (the first one booking a row on a day of the period); then, when
    // it was killed, this terminal's next start.
    Przebieg przebieg(int k) {
        const QString plik = katalog() + QStringLiteral("/przebieg%1.db").arg(k);
        Polaczenie inny;
        test::OtworzKopieBezCzekania(inny, wzor, plik, klucz());
        Przebieg w;
        bool zaksiegowany = false;
        // This terminal's write; its first one books a row on a day of the period.
        const auto zapisz = [&] {
            wTransakcji(inny, [&] {
                if (!zaksiegowany)
                    test::WstawWiersz(inny, QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Data_ksiegowania", "2026-03-01"}});
                inny.wykonaj(QStringLiteral("UPDATE Wersja SET Wersja = Wersja"));
            });
            zaksiegowany = true;
        };
        // This terminal's presence: while the other is between its portions it is seen at
        // work (a start here would leave the record to it); gone, killed or done, it is not.
        ObecnoscTerminala obecnosc;
        EXPECT_EQ(obecnosc.zglos(plik, 0), ObecnoscTerminala::Wynik::Zgloszona);
        {
            test::ProcesTerminala redukujacy("TerminalRedukujacy.*", "redukcja", plik, katalog() + QStringLiteral("/redukujacy"));
            int przerw = 0;
            w.zabity = test::ZlecPraceWPorcjach(
                redukujacy, "redukuj " + QByteArray::number(k),
                [&] {
                    EXPECT_TRUE(obecnosc.innyUsuwaHistorie());
                    zapisz();
                },
                przerw);
            w.przejsc = 2 * przerw;
        }
        EXPECT_FALSE(obecnosc.innyUsuwaHistorie());
        if (!zaksiegowany) zapisz();
        if (w.zabity) {
            ustawPorcjeZapisu(kPorcja);
            DokonczUsuwanieHistorii(inny);
            ustawPorcjeZapisu(0);
        }
        w.stan = stan(inny);
        return w;
    }
    QString wzor;
};

// The reducing terminal: "redukuj <k>" writes the journal line and records the period up to
// 2026-03-02 in one transaction, then deletes its rows in portions; ended at once at the
// k-th point it passes; after each portion it answers "przerwa" and goes on at the next order.
TEST(TerminalRedukujacy, Pomocnik) {
    if (test::ProcesTerminala::rola() != "redukcja") GTEST_SKIP() << "only as the other terminal";
    ASSERT_EQ(Obecnosc().zglos(test::ProcesTerminala::plikBazy(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    Polaczenie b;
    b.otworz(test::ProcesTerminala::plikBazy(), RedukcjaWPorcjachTest::kluczTestu());
    ustawPorcjeZapisu(kPorcja);
    test::ObsluzPraceWPorcjach([&](const test::PunktPracy& punkt) {
        wTransakcji(b, [&] {
            b.wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) "
                                     "VALUES ('2026-04-01', '10:00:00', 1, 'Usunięcie historii rachunków')"));
            OznaczRedukcjeHistorii(b, QDate(2026, 3, 2), QDate(2026, 2, 28));
            punkt();
        });
        DokonczUsuwanieHistorii(b);
    });
}

TEST_F(RedukcjaWPorcjachTest, KilledDuringTheReductionThenFinishedLeavesWhatOneCleanRunLeaves) {
    const Przebieg czysty = przebieg(0);
    ASSERT_FALSE(czysty.zabity);
    // Six rows of the period in portions of two: three full ones and an empty last one; the
    // row of 2026-02-27, before the period, and the one booked between portions stay.
    ASSERT_EQ(czysty.przejsc, 8);
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral("|3|2026-02-27|\n")));
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral("10|1|2026-03-01|\n")));
    EXPECT_FALSE(czysty.stan.contains(QStringLiteral("7||2026-03-02|")));
    EXPECT_EQ(czysty.stan.count(QStringLiteral("Usunięcie historii rachunków")), 1);
    // Killed before the recording transaction's commit, inside the first portion, after the
    // second one's commit, inside the last one (which takes the record away) and after it.
    for (const int k : {1, 2, 5, 8, 9}) {
        SCOPED_TRACE(k);
        const Przebieg z = przebieg(k);
        EXPECT_TRUE(z.zabity);
        if (k == 1) {
            // Nothing was committed: the next start has nothing to do, the rows all stay.
            EXPECT_EQ(z.stan.count(QStringLiteral("Usunięcie historii rachunków")), 0);
            continue;
        }
        EXPECT_EQ(z.stan, czysty.stan);
    }
}

} // namespace
