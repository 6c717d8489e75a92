// The history of a deleted account goes in portions: each portion a transaction of its
// own that stamps the days it deletes, once, above every stamp before; another terminal
// can write between two portions; rows booked after the deletion began stay.
#include "db/Obecnosc.h"
#include "db/PorcjeZapisu.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"
#include "BazaTestowa.h"

#include <gtest/gtest.h>

#include <set>

using namespace klient;
using namespace klient::db;

namespace {

class UsuwanieHistoriiTest : public test::BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        utworz(WersjaAktualna);
    }
    void TearDown() override {
        ustawPorcjeZapisu(0);
        ustawAkcjePunktu("porcja-zapisu", {});
        ustawAkcjePunktu("porcja-zapisu-zatwierdzona", {});
        Obecnosc().zakoncz();
        BazaTestowa::TearDown();
    }
    void operacja(const char* rachunek, int nrRach, const char* dzien) {
        wstaw(QStringLiteral("Wyciagi"),
              {{"Rachunek", QLatin1String(rachunek)}, {"NrRach", nrRach}, {"Data_ksiegowania", QLatin1String(dzien)}});
    }
    // The values of a one-column query, in order.
    std::vector<std::string> kolumna(const QString& sql, const QVariantList& parametry = {}) const {
        std::vector<std::string> w;
        Zapytanie z = p.przygotuj(sql);
        z.bindAll(parametry);
        while (z.krok()) w.push_back(z.tekst(0).toStdString());
        return w;
    }
};

TEST_F(UsuwanieHistoriiTest, EachPortionStampsTheDaysItDeletesAndLetsAnotherTerminalWrite) {
    // Account A: seven rows of number 1 over three days and one of an older number 7.
    for (const char* dzien : {"2026-03-01", "2026-03-01", "2026-03-01", "2026-03-02", "2026-03-02", "2026-03-03",
                              "2026-03-03"})
        operacja("A", 1, dzien);
    operacja("A", 7, "2026-03-02");
    operacja("B", 2, "2026-03-01");
    operacja("B", 2, "2026-03-03");
    p.wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (9, '2026-01-01', 5)"));
    wTransakcji(p, [&] { OznaczHistorieDoUsuniecia(p, QStringLiteral("A")); });
    operacja("A", 1, "2026-03-03");   // booked after the deletion began: it stays
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE przed AS SELECT Numer, NrRach, Data_ksiegowania FROM Wyciagi"));

    Polaczenie inny;   // another terminal, which would not wait for the lock
    inny.otworz(p.sciezka(), klucz());
    inny.ustawLimitOczekiwania(0);
    const auto innyZapisuje = [&] {
        try {
            wTransakcji(inny, [&] { inny.wykonaj(QStringLiteral("UPDATE Wersja SET Wersja = Wersja")); });
            return true;
        } catch (const BladSilnika&) {
            return false;
        }
    };

    struct Porcja {
        std::vector<std::string> usuniete, stemple;   // the days of the rows deleted; the days stamped
        qint64 stempli = 0;                           // the values of the stamps
        bool innyWPorcji = true, innyPoPorcji = false;
    };
    std::vector<Porcja> porcje;
    qint64 najwyzszy = 5;
    const QString dniWierszy = QStringLiteral(
        "SELECT DISTINCT NrRach || '/' || Data_ksiegowania FROM przed WHERE Numer NOT IN (SELECT Numer FROM Wyciagi) "
        "AND Numer NOT IN (SELECT Numer FROM usuniete) ORDER BY 1");
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE usuniete (Numer INTEGER)"));
    ustawPorcjeZapisu(3);
    ustawAkcjePunktu("porcja-zapisu", [&] {
        Porcja c;
        c.usuniete = kolumna(dniWierszy);
        c.stemple = kolumna(QStringLiteral("SELECT NrRach || '/' || Data_ksiegowania FROM ZmianyWyciagow WHERE Zmiana > ? "
                                           "ORDER BY 1"),
                            {najwyzszy});
        c.stempli = p.wartosc(QStringLiteral("SELECT COUNT(DISTINCT Zmiana) FROM ZmianyWyciagow WHERE Zmiana > ?"), {najwyzszy})
                        .toLongLong();
        c.innyWPorcji = innyZapisuje();
        porcje.push_back(c);
    });
    ustawAkcjePunktu("porcja-zapisu-zatwierdzona", [&] {
        porcje.back().innyPoPorcji = innyZapisuje();
        najwyzszy = p.wartosc(QStringLiteral("SELECT max(Zmiana) FROM ZmianyWyciagow")).toLongLong();
        p.wykonaj(QStringLiteral("INSERT INTO usuniete SELECT Numer FROM przed WHERE Numer NOT IN (SELECT Numer FROM Wyciagi)"));
    });
    DokonczUsuwanieHistorii(p);

    // Eight rows in portions of three: the last one, short, takes the record away.
    ASSERT_EQ(porcje.size(), 3u);
    std::set<std::string> wszystkie;
    for (const Porcja& c : porcje) {
        EXPECT_FALSE(c.usuniete.empty());
        EXPECT_EQ(c.stemple, c.usuniete);
        EXPECT_EQ(c.stempli, 1);
        EXPECT_FALSE(c.innyWPorcji);
        EXPECT_TRUE(c.innyPoPorcji);
        wszystkie.insert(c.stemple.begin(), c.stemple.end());
    }
    EXPECT_EQ(wszystkie, (std::set<std::string>{"1/2026-03-01", "1/2026-03-02", "1/2026-03-03", "7/2026-03-02"}));
    EXPECT_EQ(kolumna(QStringLiteral("SELECT Rachunek || '/' || NrRach || '/' || Data_ksiegowania FROM Wyciagi ORDER BY Numer")),
              (std::vector<std::string>{"B/2/2026-03-01", "B/2/2026-03-03", "A/1/2026-03-03"}));
    EXPECT_EQ(odczytaj(QStringLiteral("SELECT COUNT(*) FROM RachunkiUsuwane")), "0");
    EXPECT_EQ(odczytaj(QStringLiteral("SELECT COUNT(*) FROM ZmianyWyciagowWlasne")), "0");
}

// A terminal that recorded an account's deletion and was stopped before its first portion
// leaves the record to the next start; a start that finds another terminal deleting leaves
// it to that one. Recorded while that terminal's last portion was done but it still held
// its mark, the record is left to it all the same: it does not end with the record left
// and nobody at work.
TEST_F(UsuwanieHistoriiTest, RecordLeftToThisTerminalInItsLastMomentIsDeletedByIt) {
    operacja("A", 1, "2026-03-01");
    operacja("B", 2, "2026-03-01");
    operacja("B", 2, "2026-03-02");
    wTransakcji(p, [&] { OznaczHistorieDoUsuniecia(p, QStringLiteral("A")); });
    ASSERT_EQ(Obecnosc().zglos(p.sciezka(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    ObecnoscTerminala start;   // the start of a third terminal
    ASSERT_EQ(start.zglos(p.sciezka(), 0), ObecnoscTerminala::Wynik::Zgloszona);
    Polaczenie inny;   // the terminal stopped after its record
    inny.otworz(p.sciezka(), klucz());
    bool zostawiony = false;
    ustawPorcjeZapisu(3);
    ustawAkcjePunktu("porcja-zapisu-zatwierdzona", [&] {
        if (zostawiony) return;
        wTransakcji(inny, [&] { OznaczHistorieDoUsuniecia(inny, QStringLiteral("B")); });
        zostawiony = start.innyUsuwaHistorie();
    });
    EXPECT_EQ(DokonczUsuwanieHistorii(p), 3);
    EXPECT_TRUE(zostawiony);
    EXPECT_FALSE(ZostaloDoUsuniecia(p));
    EXPECT_EQ(odczytaj(QStringLiteral("SELECT COUNT(*) FROM Wyciagi")), "0");
    EXPECT_FALSE(start.innyUsuwaHistorie());
}

} // namespace
