// The accounts import renumbering two accounts in a chain (C leaves number 3 for 9, then A
// takes 3 from 1) on one terminal, a process of its own, while another terminal saves a
// transfer between the portions of the histories' move without waiting and books one
// operation under A's new number after the move began. The importing process killed at each
// kind of point, then the next start of a terminal leaves what one clean run leaves, and
// that is what the file's one transaction left: C's history under 9, A's under 3, the
// operation booked later where it was booked, each moved day stamped under both numbers.
#include "BazaOdpowiedzi.h"
#include "PracaWPorcjach.h"
#include "StanZapytan.h"

#include "answers/SaldaIban.h"
#include "db/PorcjeZapisu.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

constexpr int kPorcja = 2;   // rows of a portion
constexpr qint64 kPrzelewyInnego = 77;   // the account of the other terminal's transfers

class PrzeniesienieHistoriiTest : public BazaOdpowiedziTest {
public:
    static constexpr const char* kC = C;
    static void ustawKlienta() {
        G().NumerBanku = QStringLiteral("12345678");
        G().RachunkiDlaWszystkich = false;
        G().DniUsunieciaRachunku = 0;
    }

protected:
    void SetUp() override {
        BazaOdpowiedziTest::SetUp();
        // C (number 3): three operations over two days; A (number 1): four over three; one
        // of another number that no line names. A signer of C's.
        const std::pair<const char*, const char*> wiersze[] = {{C, "2026-03-01"}, {C, "2026-03-01"}, {C, "2026-03-02"},
                                                               {A, "2026-03-01"}, {A, "2026-03-02"}, {A, "2026-03-03"},
                                                               {A, "2026-03-03"}};
        for (const auto& [rachunek, dzien] : wiersze)
            wstaw(QStringLiteral("Wyciagi"), {{"NrRach", rachunek == C ? 3 : 1}, {"Rachunek", QLatin1String(rachunek)},
                                              {"Data_ksiegowania", QLatin1String(dzien)}});
        wstaw(QStringLiteral("Wyciagi"), {{"NrRach", 7}, {"Data_ksiegowania", "2026-03-01"}});
        wstaw(QStringLiteral("Autoryzacje"), {{"Numer", 1}, {"NrRach", 3}, {"Nazwa", "PODPISUJACY C"}});
        baza().wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (9, '2026-01-01', 5)"));
        db::Env().reset();
        wzor = katalog() + QStringLiteral("/wzor.mdb");
        ASSERT_TRUE(QFile::rename(katalog() + QStringLiteral("/tqklient.mdb"), wzor));
        rachiban = doWin1250(linia30(QLatin1String(C), 9, QStringLiteral("2.00"), QStringLiteral("2.00"))) + "\r\n" +
                   doWin1250(linia30(QLatin1String(A), 3, QStringLiteral("1.00"), QStringLiteral("1.00"))) + "\r\n";
    }
    void TearDown() override {
        db::ustawPorcjeZapisu(0);
        BazaOdpowiedziTest::TearDown();
    }

    static QString stan(db::Polaczenie& p) {
        return StanZapytan(
            p, {QStringLiteral("SELECT Numer, NrRach, Rachunek, Data_ksiegowania FROM Wyciagi ORDER BY Numer"),
                QStringLiteral("SELECT Rachunek, NrRach FROM Rachunki ORDER BY Rachunek"),
                QStringLiteral("SELECT NrRach, Numer FROM RachunkiDostepne ORDER BY NrRach, Numer"),
                QStringLiteral("SELECT Numer_przelewu, NrRach FROM Przelewy WHERE NrRach <> %1 ORDER BY 1").arg(kPrzelewyInnego),
                QStringLiteral("SELECT Nazwa, NrRach FROM Autoryzacje"), QStringLiteral("SELECT * FROM WyciagiPrzenoszone"),
                QStringLiteral("SELECT * FROM ZmianyWyciagowWlasne"),
                QStringLiteral("SELECT DISTINCT NrRach, Data_ksiegowania FROM ZmianyWyciagow WHERE Zmiana > 5 ORDER BY 1, 2")});
    }

    struct Przebieg {
        QString stan;
        bool zabity = false;
        int przerw = 0;   // the portions committed
        QString numeryWyciagow;   // NrRach of every row, in the counter's order
    };

    // One run on a fresh copy: the import ended at its k-th point (0: none), this terminal
    // saving a transfer at each pause (and at the first one booking an operation under A's
    // new number); then, when it was killed, this terminal's next start.
    Przebieg przebieg(int k) {
        const QString plik = katalog() + QStringLiteral("/przebieg%1.mdb").arg(k);
        db::Polaczenie inny;   // this terminal
        OtworzKopieBezCzekania(inny, wzor, plik, kluczTestowy());
        Przebieg w;
        bool zaksiegowana = false;
        const auto zapisz = [&] {
            db::wTransakcji(inny, [&] {
                if (!zaksiegowana)
                    WstawWiersz(inny, QStringLiteral("Wyciagi"), {{"NrRach", 3}, {"Rachunek", QLatin1String(A)},
                                                                  {"Data_ksiegowania", "2026-03-02"}, {"Numer_dokumentu", "P1"}});
                WstawWiersz(inny, QStringLiteral("Przelewy"), {{"Numer_przelewu", 900 + w.przerw}, {"NrRach", kPrzelewyInnego}});
            });
            zaksiegowana = true;
        };
        {
            const QString program = katalog() + QStringLiteral("/przenoszacy");
            ProcesTerminala przenoszacy("TerminalPrzenoszacy.*", "przenoszenie", plik, program);
            QFile f(program + QStringLiteral("/rachiban.lrq"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            EXPECT_EQ(f.write(rachiban), rachiban.size());
            f.close();
            w.zabity = ZlecPraceWPorcjach(przenoszacy, "przenies " + QByteArray::number(k), zapisz, w.przerw);
        }
        // Killed before any pause: the operation is booked while the moves are still left.
        if (!zaksiegowana) zapisz();
        if (w.zabity) {
            // The next start of this terminal.
            db::ustawPorcjeZapisu(kPorcja);
            db::DokonczUsuwanieHistorii(inny);
            db::ustawPorcjeZapisu(0);
        }
        w.stan = stan(inny);
        w.numeryWyciagow = inny.wartosc(QStringLiteral("SELECT group_concat(NrRach, ',') FROM (SELECT NrRach FROM Wyciagi ORDER BY Numer)"))
                               .toString();
        return w;
    }

    QString wzor;
    QByteArray rachiban;
};

// The importing terminal: "przenies <k>" applies the accounts file of its program folder in
// one transaction (the answer's first step), then finishes the moves it recorded in
// portions; ended at once at the k-th point it passes; after each portion it answers
// "przerwa" and goes on at the next order.
TEST(TerminalPrzenoszacy, Pomocnik) {
    if (ProcesTerminala::rola() != "przenoszenie") GTEST_SKIP() << "only as the other terminal";
    db::Polaczenie b;
    b.otworz(ProcesTerminala::plikBazy(), kluczTestowy());
    PrzeniesienieHistoriiTest::ustawKlienta();
    db::ustawPorcjeZapisu(kPorcja);
    ObsluzPraceWPorcjach([&](const PunktPracy& punkt) {
        zwrotne::Postep postep;
        zwrotne::StanObrobki s(b, postep);
        s.dataTransmisji = QDate(2026, 3, 14);
        s.czasTransmisji = QStringLiteral("10:15:02");
        db::wTransakcji(b, [&] {
            zwrotne::AktualizujSaldaIban(s, ProcesTerminala::katalogProgramu() + QStringLiteral("/rachiban.lrq"));
            punkt();
        });
        db::DokonczUsuwanieHistorii(b);
    });
}

TEST_F(PrzeniesienieHistoriiTest, KilledDuringTheMoveThenFinishedLeavesWhatTheFilesOneTransactionLeaves) {
    const Przebieg czysty = przebieg(0);
    ASSERT_FALSE(czysty.zabity);
    // C's three rows in portions of two (the second one, short, takes C's record away), then
    // A's four (two full portions and an empty one).
    EXPECT_EQ(czysty.przerw, 5);
    // As the one transaction of the file left them: C's history under 9, A's under 3, the
    // other number's row where it was, the operation booked under 3 meanwhile under 3 (not
    // taken along with C's history); A's transfers and C's signer with their accounts.
    EXPECT_EQ(czysty.numeryWyciagow, QStringLiteral("9,9,9,3,3,3,3,7,3"));
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral("SELECT Rachunek, NrRach FROM Rachunki ORDER BY Rachunek\n"
                                                    "11102010260000042270201111|3|\n33102010260000042270203333|9|\n")));
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral("501|3|\n502|3|\n503|3|\n504|3|\n")));
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral("PODPISUJACY C|9|\n")));
    EXPECT_TRUE(czysty.stan.contains(QStringLiteral(
        "1|2026-03-01|\n1|2026-03-02|\n1|2026-03-03|\n3|2026-03-01|\n3|2026-03-02|\n3|2026-03-03|\n9|2026-03-01|\n9|2026-03-02|\n")))
        << czysty.stan.toStdString();
    // Killed before the file's commit (nothing recorded: the answer is processed again),
    // inside the first portion, inside and after the portion that ends C's move, inside A's
    // first portion, inside the last one (which takes A's record away) and after it.
    for (const int k : {1, 2, 4, 5, 6, 10, 11}) {
        SCOPED_TRACE(k);
        const Przebieg z = przebieg(k);
        EXPECT_TRUE(z.zabity);
        if (k == 1) {
            EXPECT_EQ(z.numeryWyciagow, QStringLiteral("3,3,3,1,1,1,1,7,3"));
            EXPECT_TRUE(z.stan.contains(QStringLiteral("SELECT * FROM WyciagiPrzenoszone\nSELECT")));
            continue;
        }
        EXPECT_EQ(z.stan, czysty.stan);
    }
}

} // namespace
