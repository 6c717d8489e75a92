// The stamps of changed days (ZmianyWyciagow) on every path that writes booked operations:
// single rows through the triggers, writes of many rows stamping their days themselves,
// once each, above every stamp before, with nothing of theirs left behind; a walk of
// another connection sees those writes; the migration gives the triggers of a new database.
#include "db/Kursor.h"
#include "db/PunktPrzerwania.h"
#include "db/Redukcja.h"
#include "db/StempleWyciagow.h"
#include "db/Transakcja.h"
#include "BazaTestowa.h"
#include "ProcesTerminala.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <tuple>

using namespace klient;
using namespace klient::db;

namespace {

// The move of an account's history as the accounts import makes it.
int przenies(Polaczenie& b, qint64 z, qint64 na) {
    const QVariantList numery{na, z};
    return ZapiszZeStemplami(b,
                             QStringLiteral("SELECT n.NrRach, d.Data_ksiegowania FROM (SELECT DISTINCT Data_ksiegowania "
                                            "FROM Wyciagi WHERE NrRach = ?2) d, (SELECT ?1 AS NrRach UNION ALL SELECT ?2) n"),
                             numery, QStringLiteral("UPDATE Wyciagi SET NrRach = ? WHERE NrRach = ?"), numery);
}

class StempleWyciagowTest : public test::BazaTestowa {
public:
    static QByteArray kluczTestu() { return klucz(); }

protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        utworz(WersjaAktualna);
        // Account 1 on three days, account 2 on two, one row without an account.
        const std::pair<int, const char*> wiersze[] = {{1, "2026-03-01"}, {1, "2026-03-01"}, {2, "2026-03-01"},
                                                       {1, "2026-03-02"}, {2, "2026-03-02"}, {1, "2026-03-03"},
                                                       {1, "2026-03-03"}, {0, "2026-03-01"}};
        for (const auto& [nr, dzien] : wiersze)
            test::WstawWiersz(p, QStringLiteral("Wyciagi"),
                              {{"NrRach", nr ? QVariant(nr) : QVariant()}, {"Data_ksiegowania", QLatin1String(dzien)}});
        // A stamp before them all, as an earlier change left it.
        p.wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (9, '2026-01-01', 5)"));
    }
    void TearDown() override {
        ustawKawalekKursora(0);
        ustawAkcjePunktu("Kursor kawalek", {});
        BazaTestowa::TearDown();
    }
    // The stamps above `od` as "NrRach/day ...", and how many values they have.
    std::string stemple(qint64 od, int* wartosci = nullptr) const {
        QStringList w;
        Zapytanie z = p.przygotuj(QStringLiteral("SELECT NrRach || '/' || Data_ksiegowania FROM ZmianyWyciagow "
                                                 "WHERE Zmiana > ? ORDER BY NrRach, Data_ksiegowania"));
        z.bind(1, od);
        while (z.krok()) w << z.tekst(0);
        if (wartosci)
            *wartosci = static_cast<int>(
                p.wartosc(QStringLiteral("SELECT COUNT(DISTINCT Zmiana) FROM ZmianyWyciagow WHERE Zmiana > ?"), {od}).toLongLong());
        return w.join(QLatin1Char(' ')).toStdString();
    }
    qint64 najwyzszy() const { return p.wartosc(QStringLiteral("SELECT max(Zmiana) FROM ZmianyWyciagow")).toLongLong(); }
    // The trigger definitions of a database, by name.
    static QStringList wyzwalacze(const Polaczenie& b) {
        QStringList w;
        Zapytanie z = b.przygotuj(QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
        while (z.krok()) w << z.tekst(0);
        return w;
    }
    static constexpr const char* kKolumny =
        "Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, Data_waluty, Numer_transmisji, "
        "Numer_dokumentu, Numer_zbiorowki, Typ_operacji";
};

// The other terminal of the walk's test, a process of its own: "redukcja <to> [<from>]"
// and "przenies <from> <to>" as the program makes them; answers "OK" or the error.
TEST(InnyTerminalStempli, Pomocnik) {
    if (test::ProcesTerminala::rola() != "stemple") GTEST_SKIP() << "only as the other terminal";
    Polaczenie b;
    b.otworz(test::ProcesTerminala::plikBazy(), StempleWyciagowTest::kluczTestu());
    test::ProcesTerminala::obsluguj([&](const QByteArray& linia) -> QByteArray {
        const QList<QByteArray> s = linia.split(' ');
        try {
            if (s.value(0) == "redukcja")
                UsunHistorie(b, QDate::fromString(QString::fromLatin1(s.value(1)), Qt::ISODate),
                             s.size() > 2 ? std::optional<QDate>(QDate::fromString(QString::fromLatin1(s[2]), Qt::ISODate))
                                          : std::nullopt);
            else if (s.value(0) == "przenies")
                przenies(b, s.value(1).toLongLong(), s.value(2).toLongLong());
            return "OK";
        } catch (const std::exception& e) {
            return e.what();
        }
    });
}

TEST_F(StempleWyciagowTest, EveryWriterStampsTheDaysItChangesAboveEveryStampBefore) {
    const QString kolumny = QString::fromLatin1(kKolumny);
    struct Przypadek {
        const char* nazwa;
        std::function<int(Polaczenie&)> zapis;
        int wierszy;               // rows written
        QStringList stemple;       // the days stamped
        bool jednaWartosc;         // one stamp for the whole write
    };
    const Przypadek przypadki[] = {
        {"a booking (the next counter)",
         [&](Polaczenie& b) {
             return b.wykonaj(QStringLiteral("INSERT OR FAIL INTO Wyciagi (NrRach, Data_ksiegowania, %1) SELECT 1, '2026-03-01', %1 "
                                             "FROM Wyciagi WHERE Numer = 1").arg(kolumny), {});
         },
         1, {}, true},
        {"a row inserted under a lower counter (another program)",
         [&](Polaczenie& b) {
             b.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Numer = 2"));
             b.wykonaj(QStringLiteral("DELETE FROM ZmianyWyciagow WHERE Zmiana > 5"));
             return b.wykonaj(QStringLiteral("INSERT INTO Wyciagi (Numer, NrRach, Data_ksiegowania, %1) SELECT 2, 2, "
                                             "'2026-03-02', %1 FROM Wyciagi WHERE Numer = 1").arg(kolumny), {});
         },
         1, {"2/2026-03-02"}, true},
        {"a title changed by hand", [](Polaczenie& b) { return b.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 4"), {}); },
         1, {"1/2026-03-02"}, true},
        {"a row moved to another account and day",
         [](Polaczenie& b) {
             return b.wykonaj(QStringLiteral("UPDATE Wyciagi SET NrRach = 2, Data_ksiegowania = '2026-03-05' WHERE Numer = 6"), {});
         },
         1, {"1/2026-03-03", "2/2026-03-05"}, false},
        {"a row deleted by hand", [](Polaczenie& b) { return b.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Numer = 5"), {}); },
         1, {"2/2026-03-02"}, true},
        {"the reduction up to a day", [](Polaczenie& b) { return UsunHistorie(b, QDate(2026, 3, 2)); },
         6, {"1/2026-03-01", "1/2026-03-02", "2/2026-03-01", "2/2026-03-02"}, true},
        {"the reduction of a period", [](Polaczenie& b) { return UsunHistorie(b, QDate(2026, 3, 3), QDate(2026, 3, 2)); },
         4, {"1/2026-03-02", "1/2026-03-03", "2/2026-03-02"}, true},
        {"an account moved", [](Polaczenie& b) { return przenies(b, 1, 7); },
         5, {"1/2026-03-01", "1/2026-03-02", "1/2026-03-03", "7/2026-03-01", "7/2026-03-02", "7/2026-03-03"}, true},
        {"an account moved inside a longer transaction",
         [](Polaczenie& b) {
             Transakcja t(b);
             b.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 3"));
             const int n = przenies(b, 2, 8);
             t.zatwierdz();
             return n;
         },
         2, {"2/2026-03-01", "2/2026-03-02", "8/2026-03-01", "8/2026-03-02"}, true},
    };
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE kopia AS SELECT * FROM Wyciagi; CREATE TEMP TABLE kopiaZmian AS SELECT * FROM ZmianyWyciagow"));
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        EXPECT_EQ(c.zapis(p), c.wierszy);
        int wartosci = 0;
        EXPECT_EQ(stemple(5, &wartosci), c.stemple.join(QLatin1Char(' ')).toStdString());
        if (!c.stemple.isEmpty() && c.jednaWartosc) {
            EXPECT_EQ(wartosci, 1);
        }
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM ZmianyWyciagowWlasne")).toLongLong(), 0);
        // The triggers are back for the next writer.
        const qint64 przed = najwyzszy();
        p.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_2 = 'Y' WHERE Numer = 8"));
        EXPECT_EQ(stemple(przed), "");   // no account: no stamp
        p.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_2 = 'Y' WHERE Numer = (SELECT max(Numer) FROM Wyciagi WHERE NrRach > 0)"));
        EXPECT_EQ(stemple(przed).find(' '), std::string::npos);
        EXPECT_NE(stemple(przed), "");
        p.wykonaj(QStringLiteral("DELETE FROM Wyciagi; INSERT INTO Wyciagi SELECT * FROM kopia; "
                                 "DELETE FROM ZmianyWyciagow; INSERT INTO ZmianyWyciagow SELECT * FROM kopiaZmian"));
    }
}

// A write of many rows that fails undoes its rows and stamps and lets the triggers stamp
// again in the transaction that goes on; a deletion's function is refused outside a
// deletion.
TEST_F(StempleWyciagowTest, AFailedWriteLeavesNeitherItsStampsNorTheTriggersAside) {
    const std::pair<const char*, std::function<void()>> zapisy[] = {
        {"a move that breaks a constraint",
         [&] {
             ZapiszZeStemplami(p, QStringLiteral("SELECT NrRach, Data_ksiegowania FROM Wyciagi WHERE NrRach = ?"), {1},
                               QStringLiteral("UPDATE Wyciagi SET Data_ksiegowania = NULL WHERE NrRach = ?"), {1});
         }},
        // The choice fails while the deletion runs (abs of the lowest integer overflows).
        {"a deletion whose choice fails",
         [&] {
             UsunZeStemplami(p, QStringLiteral("SELECT Numer FROM Wyciagi WHERE NrRach = ?1 AND abs(?2) > 0"),
                             {1, std::numeric_limits<qint64>::min()});
         }},
    };
    for (const auto& [nazwa, zapis] : zapisy) {
        SCOPED_TRACE(nazwa);
        Transakcja t(p);
        EXPECT_THROW(zapis(), BladBazy);
        EXPECT_EQ(stemple(5), "");
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM ZmianyWyciagowWlasne")).toLongLong(), 0);
        EXPECT_THROW(p.wartosc(QStringLiteral("SELECT klient_dzien_usuniety(1, '2026-03-01')")), BladBazy);
        p.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Numer = 1"));
        EXPECT_EQ(stemple(5), "1/2026-03-01");
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Wyciagi WHERE Data_ksiegowania IS NULL")).toLongLong(), 0);
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Wyciagi")).toLongLong(), 7);
        t.wycofaj();
    }
}

// Rows whose account or day is an empty value (as another program may write them) are
// deleted and stamped once per pair, as the triggers stamp them.
TEST_F(StempleWyciagowTest, ADeletionStampsEmptyAccountsAndDaysOnce) {
    const std::tuple<const char*, QVariant, QVariant> przypadki[] = {
        {"an empty blob day", 4, QByteArray("")},
        {"an empty blob account", QByteArray(""), QStringLiteral("2026-03-09")},
        {"an empty text day", 4, QString(QLatin1String(""))},
    };
    for (const auto& [nazwa, nrRach, dzien] : przypadki) {
        SCOPED_TRACE(nazwa);
        for (int i = 0; i < 2; ++i)
            test::WstawWiersz(p, QStringLiteral("Wyciagi"), {{"Rachunek", "E"}, {"NrRach", nrRach}, {"Data_ksiegowania", dzien}});
        EXPECT_EQ(UsunZeStemplami(p, QStringLiteral("SELECT Numer FROM Wyciagi WHERE Rachunek = ?"), {QStringLiteral("E")}), 2);
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM ZmianyWyciagow WHERE Zmiana > 5")).toLongLong(), 1);
        EXPECT_EQ(p.wartosc(QStringLiteral("SELECT COUNT(*) FROM ZmianyWyciagow WHERE Zmiana > 5 AND NrRach IS ? AND Data_ksiegowania IS ?"),
                            {nrRach, dzien}).toLongLong(), 1);
        p.wykonaj(QStringLiteral("DELETE FROM ZmianyWyciagow WHERE Zmiana > 5"));
    }
}

// A walk in pieces, with the program's writes of many rows made by another terminal (a
// process of its own) between its pieces: a day it read deleted or moved is not one
// moment, a day it did not read changes nothing.
TEST_F(StempleWyciagowTest, AWalkSeesTheWritesOfManyRowsOfAnotherTerminal) {
    for (int i = 0; i < 12; ++i)
        test::WstawWiersz(p, QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Data_ksiegowania", "2026-03-04"}, {"Kwota", i}});
    test::ProcesTerminala inny("InnyTerminalStempli.*", "stemple", p.sciezka(), katalog() + QStringLiteral("/inny"));
    struct Przypadek {
        const char* nazwa;
        const char* zlecenie;   // the other terminal's order
        bool jednaChwila;
    };
    const Przypadek przypadki[] = {
        {"nothing written", "", true},
        {"the reduction of a day it read", "redukcja 2026-03-01", false},
        {"the reduction of another account's day", "redukcja 2026-03-02 2026-03-02", true},
        {"the account moved", "przenies 1 7", false},
        {"another account moved", "przenies 2 7", true},
    };
    // Account 2 has no row on 2026-03-02 in this case's range: the walk reads account 1.
    p.wykonaj(QStringLiteral("UPDATE Wyciagi SET NrRach = 3 WHERE NrRach = 1 AND Data_ksiegowania = '2026-03-02'"));
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE kopia AS SELECT * FROM Wyciagi"));
    ustawKawalekKursora(3);
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        int kawalki = 0;
        ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++kawalki == 2 && *c.zlecenie) {
                EXPECT_EQ(inny.zlec(c.zlecenie).toStdString(), "OK");
            }
        });
        ZapytanieKursora z;
        z.zmiany = {QStringLiteral("ZmianyWyciagow"), QStringLiteral("NrRach"), 1, QStringLiteral("Data_ksiegowania"),
                    QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
        z.kolumny = QStringLiteral("Numer");
        z.tabela = QStringLiteral("Wyciagi");
        z.warunek = QStringLiteral("NrRach = ? AND data_ksiegowania >= ? AND data_ksiegowania <= ?");
        z.parametry = {1, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
        z.porzadek = {QStringLiteral("Data_ksiegowania"), QStringLiteral("Numer")};
        Kursor k(p, z);
        while (k.krok()) {}
        EXPECT_GE(kawalki, 2);
        EXPECT_EQ(k.jednaChwila(), c.jednaChwila);
        ustawAkcjePunktu("Kursor kawalek", {});
        p.wykonaj(QStringLiteral("DELETE FROM Wyciagi; INSERT INTO Wyciagi SELECT * FROM kopia"));
    }
}

// A database that had the stamps' first triggers, or none, gets those of a new database,
// and keeps the stamps it holds.
TEST_F(StempleWyciagowTest, TheMigrationGivesTheTriggersOfANewDatabase) {
    const QStringList nowej = wyzwalacze(p);
    ASSERT_EQ(nowej.size(), 3);
    for (const int od : {121, 122}) {
        SCOPED_TRACE(od);
        Polaczenie stara;
        const QString plik = katalog() + QStringLiteral("/stara%1.db").arg(od);
        stara.otworz(plik, klucz(), true);
        ZalozBaze(stara);
        NaprawBaze(stara);
        AktualizujWersje(stara, [](const QString&) {}, od);
        if (od == 122)
            stara.wykonaj(QStringLiteral("INSERT INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (1, '2026-03-01', 7)"));
        dialogi().pokazane.clear();
        EXPECT_EQ(AktualizujWersje(stara, [](const QString&) {}), WersjaAktualna);
        EXPECT_EQ(wyzwalacze(stara), nowej);
        porownajSchemat(test::schematDocelowy(), test::opisSchematu(stara));
        if (od == 122) {
            EXPECT_EQ(stara.wartosc(QStringLiteral("SELECT Zmiana FROM ZmianyWyciagow")).toLongLong(), 7);
        }
    }
}

} // namespace
