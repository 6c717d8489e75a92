// A walk in pieces over the operations of one account: every row once and in order
// whatever the size of a piece, each piece a statement the index serves (no sort, a
// range starting after the last key), and whether the rows read stood at one moment
// when another connection wrote between two pieces.
#include "db/Kursor.h"
#include "db/PunktPrzerwania.h"
#include "BazaTestowa.h"
#include "RecordsetAsercje.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace klient;
using namespace klient::db;

namespace {

class KursorKawalkiTest : public test::BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        utworz(WersjaAktualna);
        // Accounts 1 and 2 booked in turn, most rows of account 1 on one day.
        const char* dni[] = {"2026-03-01", "2026-03-02", "2026-03-02", "2026-03-02", "2026-03-02", "2026-03-03"};
        for (int i = 0; i < 24; ++i)
            for (const int nr : {1, 2})
                test::WstawWiersz(p, QStringLiteral("Wyciagi"),
                                  {{"NrRach", nr}, {"Data_ksiegowania", QLatin1String(dni[i % 6])}, {"Kwota", i},
                                   {"Tytul_1", QStringLiteral("T%1").arg(i)}});
        test::WstawWiersz(p, QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Data_ksiegowania", "2026-04-01"}});   // after the range
    }
    void TearDown() override {
        ustawKawalekKursora(0);
        ustawAkcjePunktu("Kursor kawalek", {});
        BazaTestowa::TearDown();
    }

    // `zeZmianami`: the walk compares the stamps of the account's changed days.
    static ZapytanieKursora zapytanie(qint64 nrRach, QStringList porzadek = {"Data_ksiegowania", "Numer"}, bool zeZmianami = false) {
        ZapytanieKursora z;
        if (zeZmianami) z.zmiany = {QStringLiteral("ZmianyWyciagow"), QStringLiteral("NrRach"), nrRach, QStringLiteral("Data_ksiegowania")};
        z.kolumny = QStringLiteral("Numer, Tytul_1");
        z.tabela = QStringLiteral("Wyciagi");
        z.warunek = QStringLiteral("NrRach = ? AND data_ksiegowania >= ? AND data_ksiegowania <= ?");
        z.parametry = {nrRach, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
        z.porzadek = std::move(porzadek);
        return z;
    }
    // Every row of the walk as "Numer Tytul_1".
    static QStringList przejdz(Kursor& k) {
        QStringList w;
        while (k.krok()) w << k.tekst(0) + QLatin1Char(' ') + k.tekst(1);
        return w;
    }
    QStringList jednymPoleceniem(qint64 nrRach) {
        Kursor k(p,
                 QStringLiteral("SELECT Numer, Tytul_1 FROM Wyciagi WHERE NrRach = ? AND data_ksiegowania >= '2026-03-01' AND "
                                "data_ksiegowania <= '2026-03-31' ORDER BY Data_ksiegowania, Numer"),
                 {nrRach});
        return przejdz(k);
    }
    // The query plan's lines of every statement of the connection that reads a piece.
    QStringList planyKawalkow() {
        QStringList plany;
        for (sqlite3_stmt* st = sqlite3_next_stmt(p.uchwyt(), nullptr); st; st = sqlite3_next_stmt(p.uchwyt(), st)) {
            const QString sql = QString::fromUtf8(sqlite3_sql(st));
            if (!sql.contains(QLatin1String(" LIMIT "))) continue;
            Zapytanie plan = p.przygotuj(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (plan.krok()) plany << plan.tekst(3);
        }
        return plany;
    }
};

TEST_F(KursorKawalkiTest, KazdyWierszRazWPorzadkuIIndeksBezSortowania) {
    const QStringList calosc = jednymPoleceniem(1);
    ASSERT_EQ(calosc.size(), 24);
    for (const int kawalek : {0, 1, 2, 3, 7, 24, 50}) {
        SCOPED_TRACE(kawalek);
        ustawKawalekKursora(kawalek);
        Kursor k(p, zapytanie(1));
        EXPECT_EQ(przejdz(k), calosc);
        EXPECT_TRUE(k.jednaChwila());
    }
    // The later pieces' statements (the first one's is gone) search an index in its order,
    // starting after the last key: on the same day after its counter, or after the day.
    ustawKawalekKursora(2);
    Kursor k(p, zapytanie(1));
    przejdz(k);
    const QStringList plany = planyKawalkow();
    ASSERT_EQ(plany.size(), 2) << plany.join(QLatin1Char('\n')).toStdString();
    for (const QString& plan : plany) {
        EXPECT_TRUE(plan.startsWith(QLatin1String("SEARCH TABLE Wyciagi USING INDEX"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
    }
    EXPECT_EQ(plany.filter(QStringLiteral("Data_ksiegowania=? AND rowid>?")).size(), 1) << plany.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(plany.filter(QStringLiteral("Data_ksiegowania>?")).size(), 1) << plany.join(QLatin1Char('\n')).toStdString();
    // An order that does not end with the table's counter is not a walk's key.
    EXPECT_BLAD(Kursor(p, zapytanie(1, {"Data_ksiegowania"})), BladRs::NieprawidlowyArgument);
    EXPECT_BLAD(Kursor(p, zapytanie(1, {"Data_ksiegowania", "Numer_wyc"})), BladRs::NieprawidlowyArgument);
}

// Another connection writes between the first two pieces: the walk stood at one moment
// when every row it read is as the rows stand after it (what it had not reached yet it
// read as changed; a row booked past its bound is not its row), not when a row it had
// read changed, moved to another account or went.
TEST_F(KursorKawalkiTest, JednaChwilaPoZapisieInnegoPolaczenia) {
    Polaczenie inne;
    inne.otworz(p.sciezka(), klucz());
    struct Przypadek {
        const char* nazwa;
        const char* sql;
        bool jednaChwila;
    };
    // Pieces of 4 rows: the first piece reads the rows of account 1 of 2026-03-01, numbered
    // 1, 13, 25 and 37; the last row in its order is 47.
    const Przypadek przypadki[] = {
        {"nothing written", "", true},
        {"the other account's rows", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE NrRach = 2", true},
        {"a row booked past the bound", "INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, "
                                        "Prowizja, Data_ksiegowania, Data_waluty, Numer_transmisji, Numer_dokumentu, "
                                        "Numer_zbiorowki, Typ_operacji) SELECT NrRach, Rachunek, Kwota, Waluta, Saldo, "
                                        "Odsetki_MA, Odsetki_WN, Prowizja, '2026-03-02', Data_waluty, Numer_transmisji, "
                                        "Numer_dokumentu, Numer_zbiorowki, Typ_operacji FROM Wyciagi WHERE Numer = 1",
         true},
        {"a title ahead", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 47", true},
        {"a row ahead deleted", "DELETE FROM Wyciagi WHERE Numer = 47", true},
        {"a title read", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 25", false},
        {"a row read renumbered", "UPDATE Wyciagi SET NrRach = 3 WHERE Numer = 13", false},
        {"the account renumbered", "UPDATE Wyciagi SET NrRach = 3 WHERE NrRach = 1", false},
        {"a row read deleted", "DELETE FROM Wyciagi WHERE Numer = 1", false},
        {"a row read copied in under its old counter",
         "DELETE FROM Wyciagi WHERE Numer = 14; INSERT INTO Wyciagi (Numer, NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, "
         "Odsetki_WN, Prowizja, Data_ksiegowania, Data_waluty, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, "
         "Typ_operacji) SELECT 14, 1, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, '2026-03-01', "
         "Data_waluty, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, Typ_operacji FROM Wyciagi WHERE Numer = 13",
         false},
        {"another table written", "INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (1, 1, 1)", true},
    };
    ustawKawalekKursora(4);
    // The stamps of the changed days (a booking elsewhere or past the bound stamps none),
    // and without them the database's version and the rows' digests.
    for (const bool zeZmianami : {false, true})
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::string(c.nazwa) + (zeZmianami ? ", stamps" : ", digests"));
        const QString sql = QString::fromUtf8(c.sql);
        int kawalki = 0;
        ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++kawalki == 1 && !sql.isEmpty()) inne.wykonaj(sql);
        });
        p.wykonaj(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kopia AS SELECT * FROM Wyciagi"));   // the rows of every case
        Kursor k(p, zapytanie(1, {"Data_ksiegowania", "Numer"}, zeZmianami));
        przejdz(k);
        EXPECT_EQ(k.jednaChwila(), c.jednaChwila);
        EXPECT_GE(kawalki, 1);
        if (zeZmianami) EXPECT_LE(kawalki, 6) << "read again";   // at most 24 rows, pieces of 4
        ustawAkcjePunktu("Kursor kawalek", {});
        p.wykonaj(QStringLiteral("DELETE FROM Wyciagi; INSERT INTO Wyciagi SELECT * FROM kopia; DELETE FROM Ostatni_Nr_Przelewu"));
    }
}

// A walk in pieces whose order's first columns hold Null (it sorts first): the rows one
// statement returns, whatever the size of a piece, Null in the last key at every stage.
TEST_F(KursorKawalkiTest, NullWKluczuJakJednoPolecenie) {
    p.wykonaj(QStringLiteral("CREATE TABLE Proba (d TEXT, n INTEGER, Numer INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT)"));
    // Day Null first, then a day whose n is Null for some rows.
    p.wykonaj(QStringLiteral("INSERT INTO Proba (d, n, x) VALUES (NULL, 1, 'a'), (NULL, 2, 'b'), ('2026-03-01', NULL, 'c'), "
                             "('2026-03-01', NULL, 'd'), ('2026-03-01', 1, 'e'), ('2026-03-02', 1, 'f'), (NULL, NULL, 'g')"));
    for (const QStringList& porzadek : {QStringList{"d", "Numer"}, QStringList{"d", "n", "Numer"}, QStringList{"n", "d", "Numer"}}) {
        Kursor jedno(p, QStringLiteral("SELECT x FROM Proba ORDER BY %1").arg(porzadek.join(QStringLiteral(", "))), {});
        QStringList oczekiwane;
        while (jedno.krok()) oczekiwane << jedno.tekst(0);
        ASSERT_EQ(oczekiwane.size(), 7);
        for (const int kawalek : {1, 2, 3}) {
            SCOPED_TRACE(porzadek.join(QStringLiteral(", ")).toStdString() + ", pieces of " + std::to_string(kawalek));
            ustawKawalekKursora(kawalek);
            ZapytanieKursora z;
            z.kolumny = QStringLiteral("x");
            z.tabela = QStringLiteral("Proba");
            z.porzadek = porzadek;
            Kursor k(p, z);
            QStringList w;
            while (k.krok()) w << k.tekst(0);
            EXPECT_EQ(w, oczekiwane);
            EXPECT_TRUE(k.jednaChwila());
        }
    }
}

// Another terminal flips two titles, one in the first piece and one in the second, at the
// first border of every reading and back at the second: the first reading holds the old
// title of the one and the new of the other, a state the table never had, and the reading
// again is mixed the same way. Written to while it was read, it is no moment either.
TEST_F(KursorKawalkiTest, CzytanieOdNowaZmienianeWTaktGranicNieJestChwila) {
    Polaczenie inne;
    inne.otworz(p.sciezka(), klucz());
    ustawKawalekKursora(4);   // piece 1: Numer 1, 13, 25, 37; piece 2 starts with Numer 3
    int granic = 0;
    {
        Kursor k(p, zapytanie(1));
        ustawAkcjePunktu("Kursor kawalek", [&] { ++granic; });
        przejdz(k);
    }
    ASSERT_GE(granic, 2);
    int n = 0;
    ustawAkcjePunktu("Kursor kawalek", [&] {
        const int w = n++ % granic;   // the border within its reading
        if (w == 0) inne.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = 'X' || Tytul_1 WHERE Numer IN (1, 3)"));
        if (w == 1) inne.wykonaj(QStringLiteral("UPDATE Wyciagi SET Tytul_1 = substr(Tytul_1, 2) WHERE Numer IN (1, 3)"));
    });
    Kursor k(p, zapytanie(1));
    const QStringList w = przejdz(k);
    ASSERT_TRUE(w.contains(QStringLiteral("1 T0")));    // the old title of row 1
    ASSERT_TRUE(w.contains(QStringLiteral("3 XT1")));   // the new title of row 3
    EXPECT_FALSE(k.jednaChwila()) << "a mixed reading taken for one moment";
    EXPECT_EQ(n, 2 * granic);   // read again, in pieces
    // With the changed days' stamps, no reading again: the first flip came after both rows'
    // pieces began... and the one of the first piece after it was read.
    n = 0;
    Kursor zeZmianami(p, zapytanie(1, {"Data_ksiegowania", "Numer"}, true));
    przejdz(zeZmianami);
    EXPECT_FALSE(zeZmianami.jednaChwila()) << "a mixed reading taken for one moment";
    EXPECT_EQ(n, granic);
}

// A walk written as it is read goes back to the first piece a change after it began may
// have reached (the writer's rows cut back there) and reads on from there: what it wrote
// is then one statement's rows at the end, and the pieces before are not read again. A
// change to the first piece's rows, or one made again at every border, leaves it no moment.
TEST_F(KursorKawalkiTest, NawrotDoKawalkaZmienionego) {
    Polaczenie inne;
    inne.otworz(p.sciezka(), klucz());
    ustawKawalekKursora(4);
    // Account 1 by day: 2026-03-01 Numer 1, 13, 25, 37 (piece 0); 2026-03-02 pieces 1 to 4,
    // starting with Numer 3; 2026-03-03 Numer 11, 23, 35, 47 (piece 5).
    struct Przypadek {
        const char* nazwa;
        const char* sql;
        bool zawsze;      // at every border, else at the fifth
        bool jednaChwila;
        int granic;       // the borders passed
    };
    const Przypadek przypadki[] = {
        {"a row ahead", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 47", false, true, 6},
        {"a row of the second piece's day", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 3", false, true, 6 + 5},
        {"a row booked into a day read, under an old counter",
         "UPDATE Wyciagi SET NrRach = 1, Data_ksiegowania = '2026-03-02' WHERE Numer = 48", false, true, 6 + 5},
        {"a row of the first piece", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 1", false, false, 6},
        {"a row changed at every border", "UPDATE Wyciagi SET Tytul_1 = Tytul_1 || 'X' WHERE Numer = 5", true, false, 6 + 3 * 5},
    };
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE kopia AS SELECT * FROM Wyciagi"));
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        p.wykonaj(QStringLiteral("DELETE FROM Wyciagi; INSERT INTO Wyciagi SELECT * FROM kopia"));
        int granic = 0;
        ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++granic == 5 || c.zawsze) inne.wykonaj(QString::fromUtf8(c.sql));
        });
        QStringList zapisane;
        std::vector<qsizetype> punkty;   // the rows written before each piece
        Kursor k(p, zapytanie(1, {"Data_ksiegowania", "Numer"}, true));
        k.ustawNawrot({[&](int i) {
                           punkty.resize(static_cast<std::size_t>(i));
                           punkty.push_back(zapisane.size());
                       },
                       [&](int i) { zapisane.resize(punkty[static_cast<std::size_t>(i)]); }, 3});
        while (k.krok()) zapisane << k.tekst(0) + QLatin1Char(' ') + k.tekst(1);
        ustawAkcjePunktu("Kursor kawalek", {});
        EXPECT_EQ(k.jednaChwila(), c.jednaChwila);
        EXPECT_EQ(granic, c.granic);
        if (c.jednaChwila) EXPECT_EQ(zapisane, jednymPoleceniem(1));
    }
}

// At the walk's end the pieces a change reached are read again, each alone over its own keys
// (after the last key of the piece before it, up to its own last key): a writer that keeps
// each piece's rows and puts a piece read again in place of its old rows has one statement's
// rows at the end, none lost or doubled, also with a row come into a day already read, and the
// pieces the change did not reach are not read again.
TEST_F(KursorKawalkiTest, ZmienioneKawalkiCzytaneOdNowaKazdyOsobno) {
    Polaczenie inne;
    inne.otworz(p.sciezka(), klucz());
    ustawKawalekKursora(4);
    struct Przypadek {
        const char* nazwa;
        const char* sql;   // at the fifth border
        std::vector<int> ponownie;   // the pieces read again
    };
    // Account 1 by day: 2026-03-01 (piece 0); 2026-03-02 pieces 1 to 4; 2026-03-03 (piece 5, which
    // starts after the last key of 2026-03-02 that piece 4 read, so a row come into that day
    // past it is piece 5's).
    const Przypadek przypadki[] = {
        {"a row of the second piece's day", "UPDATE Wyciagi SET Tytul_1 = 'X' WHERE Numer = 3", {1, 2, 3, 4, 5}},
        {"a row booked into a day read, under an old counter",
         "UPDATE Wyciagi SET NrRach = 1, Data_ksiegowania = '2026-03-02' WHERE Numer = 48", {1, 2, 3, 4, 5}},
        {"a row deleted", "DELETE FROM Wyciagi WHERE Numer = 3", {1, 2, 3, 4, 5}},
    };
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE kopia AS SELECT * FROM Wyciagi"));
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        p.wykonaj(QStringLiteral("DELETE FROM Wyciagi; INSERT INTO Wyciagi SELECT * FROM kopia"));
        int granic = 0;
        ustawAkcjePunktu("Kursor kawalek", [&] {
            if (++granic == 5) inne.wykonaj(QString::fromUtf8(c.sql));
        });
        std::vector<QStringList> kawalki(1);
        std::vector<int> ponownie;
        int aktualny = 0;
        Kursor k(p, zapytanie(1, {"Data_ksiegowania", "Numer"}, true));
        k.ustawNawrot({[&](int i) {
                           kawalki.resize(static_cast<std::size_t>(i) + 1);
                           aktualny = i;
                       },
                       [&](int) { ADD_FAILURE() << "read on"; }, 3,
                       [&](int i) {
                           ponownie.push_back(i);
                           kawalki[static_cast<std::size_t>(i)].clear();
                           aktualny = i;
                       },
                       [&](int) { return true; }, 5});
        while (k.krok()) kawalki[static_cast<std::size_t>(aktualny)] << k.tekst(0) + QLatin1Char(' ') + k.tekst(1);
        ustawAkcjePunktu("Kursor kawalek", {});
        EXPECT_TRUE(k.jednaChwila());
        EXPECT_EQ(ponownie, c.ponownie);
        QStringList zapisane;
        for (const QStringList& w : kawalki) zapisane << w;
        EXPECT_EQ(zapisane, jednymPoleceniem(1));
    }
}

} // namespace

// A walk takes each piece's lock polling finely and leaves the connection's pauses as they
// were, also when the lock is not given (another terminal holds the database).
TEST_F(KursorKawalkiTest, PauzyPolaczeniaPoKawalkach) {
    Polaczenie inne;
    inne.otworz(p.sciezka(), klucz());
    ustawKawalekKursora(4);
    const int pauza = p.najdluzszaPauza();
    {
        Kursor k(p, zapytanie(1, {"Data_ksiegowania", "Numer"}, true));
        EXPECT_EQ(przejdz(k).size(), 24);
        EXPECT_EQ(p.najdluzszaPauza(), pauza);
    }
    p.ustawLimitOczekiwania(0);   // busy at once, no pause taken
    ustawAkcjePunktu("Kursor kawalek", [&] { inne.wykonaj(QStringLiteral("BEGIN EXCLUSIVE")); });
    Kursor k(p, zapytanie(1, {"Data_ksiegowania", "Numer"}, true));
    bool zajeta = false;
    try {
        przejdz(k);
    } catch (const BladSilnika& e) {
        zajeta = e.zajeta();
    }
    EXPECT_TRUE(zajeta);
    EXPECT_EQ(p.najdluzszaPauza(), pauza);
    inne.wykonaj(QStringLiteral("ROLLBACK"));
}
