/*
 * Exercises Polaczenie on a real database file: encryption under a key, the PL collation, nested
 * transactions and waiting for locks. Each test first opens the file with the create flag set,
 * then where needed opens it again with the same key to look at it from a second connection. The
 * collation is checked twice, once by a fixed expected order and once against porownajPL. The lock
 * test counts passes through a named wait point by hooking an action there, and that action has to
 * be taken off before the locals it captures go away.
 */
#include "common/base/Bledy.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace klient;
using namespace klient::db;

class PolaczenieTest : public test::KlientTest {
protected:
    QString plik() const { return katalog() + QStringLiteral("/t.db"); }
};

TEST_F(PolaczenieTest, FileIsEncryptedAndNeedsTheKey) {
    {
        // The scope closes the connection before the file is read raw and opened again below.
        Polaczenie p;
        p.otworz(plik(), "sekret", true);
        p.wykonaj(QStringLiteral("CREATE TABLE t (a TEXT)"));
        p.wykonaj(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("zażółć")});
    }
    QFile f(plik());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file starts with these 16 bytes, the closing zero included, hence the
    // explicit length. The read moves the position on, so readAll() then searches only what
    // follows the header.
    const QByteArray head = f.read(16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(f.readAll().contains("za\xc5\xbc"));

    Polaczenie zly;
    EXPECT_THROW(zly.otworz(plik(), "inny", false), BladBazy);
    EXPECT_FALSE(zly.otwarta());

    Polaczenie dobry;
    dobry.otworz(plik(), "sekret", false);
    EXPECT_EQ(dobry.wartosc(QStringLiteral("SELECT a FROM t")).toString(), QStringLiteral("zażółć"));
}

TEST_F(PolaczenieTest, PolishCollationOrdersAndFoldsCase) {
    Polaczenie p;
    p.otworz(plik(), "k", true);
    p.wykonaj(QStringLiteral("CREATE TABLE t (a TEXT COLLATE PL)"));
    // Inserted out of order on purpose. Zebra must come before żaba: were ż merely folded to z,
    // "zaba" would come first, so ż has to rank as a letter after z. Comparing bytes would instead
    // put Zebra ahead of ab.
    for (const char* s : {"żaba", "Zebra", "łódź", "Lody", "ćma", "cma", "Ąb", "ab", "Ósmy", "osa", "1x", " x"})
        p.wykonaj(QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromUtf8(s)});
    QStringList got;
    auto z = p.przygotuj(QStringLiteral("SELECT a FROM t ORDER BY a"));
    while (z.krok()) got << z.tekst(0);
    EXPECT_EQ(got.join(QLatin1Char('|')), QString::fromUtf8(" x|1x|ab|Ąb|cma|ćma|Lody|łódź|osa|Ósmy|Zebra|żaba"));
    // The comparison takes the column's collation, so ŻABA finds the one stored żaba.
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT count(*) FROM t WHERE a = ?"), {QString::fromUtf8("ŻABA")}).toLongLong(), 1);
}

// The engine's collation reads the stored UTF-8 in place; it must order every text as
// porownajPL orders the same text decoded, whatever the text holds: letters beyond Polish,
// characters beyond the first plane, and bytes that are not UTF-8.
TEST_F(PolaczenieTest, PolishCollationAgreesWithTheDecodedComparison) {
    Polaczenie p;
    p.otworz(plik(), "k", true);
    const std::pair<QByteArray, QByteArray> pary[] = {
        {"abc", "abd"}, {"Ab", "ab"}, {"ab", "abc"}, {"", "a"}, {"", ""}, {"a-b", "a b"}, {"9", "A"},
        {"za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", "ZA\xc5\xbb\xc3\x93\xc5\x81\xc4\x86"},
        {"\xc3\xa9", "e"}, {"\xc3\xa9", "f"}, {"\xce\xa9mega", "omega"}, {"\xd0\x96", "\xd0\xb6"},
        {"\xe6\xbc\xa2", "\xe5\xad\x97"}, {"a\xf0\x9f\x98\x80", "a\xf0\x9f\x98\x81"},
        {"a\xf0\x9f\x98\x80", "a\xe6\xbc\xa2"}, {"\xf0\x9f\x98\x80", "\xef\xbf\xbd"},
        {"a\xc3", "a\xc3\xa9"}, {"\xff", "a"}, {"\xed\xa0\x80", "x"}, {"\xc0\xaf", "/"}, {"ab\x80", "ab"},
        {"\xc5\x81\xc3", "\xc5\x81"}, {"\xf4\x90\x80\x80", "z"}};
    // The numbered parameters are each used twice but bound once. The casts make text of the bound
    // bytes without checking them, so malformed UTF-8 reaches the collation too.
    auto z = p.przygotuj(QStringLiteral(
        "SELECT CASE WHEN CAST(?1 AS TEXT) = CAST(?2 AS TEXT) COLLATE PL THEN 0 "
        "WHEN CAST(?1 AS TEXT) < CAST(?2 AS TEXT) COLLATE PL THEN -1 ELSE 1 END"));
    // Keeps only the sign, e.g. 5 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1, to match the CASE
    // results.
    auto znak = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& [a, b] : pary)
        for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            SCOPED_TRACE(x.toHex().toStdString() + " / " + y.toHex().toStdString());
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            z.reset();
            z.bindAll({x, y});
            ASSERT_TRUE(z.krok());
            EXPECT_EQ(z.liczba(0), znak(porownajPL(QString::fromUtf8(x), QString::fromUtf8(y))));
        }
    EXPECT_EQ(porownajPL(QString::fromUtf8("\xc3\xa9"), QStringLiteral("E")), 0);   // accents sort with their letter
}

TEST_F(PolaczenieTest, NestedTransactionsRollBackInnerOnly) {
    Polaczenie p;
    p.otworz(plik(), "k", true);
    p.wykonaj(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    EXPECT_EQ(p.BeginTrans(), 1);
    p.wykonaj(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(p.BeginTrans(), 2);
    p.wykonaj(QStringLiteral("INSERT INTO t VALUES (2)"));
    // Undoes level 2 alone, so the row 2 goes and the row 1 stays for the outer commit. With the
    // level back at 0, one more commit must throw.
    p.RollbackTrans();
    p.CommitTrans();
    EXPECT_EQ(p.poziomTransakcji(), 0);
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT group_concat(a) FROM t")).toString(), QStringLiteral("1"));
    EXPECT_THROW(p.CommitTrans(), BladBazy);
}

// Only a connection that holds its write lock and waits for readers to let the file go looks
// again every 1-2 ms: a wait for another terminal's write lock or commit (which may last long,
// and on a network folder costs a lock request at each look) keeps the usual pauses.
TEST_F(PolaczenieTest, OnlyAWriterHoldingItsLockWaitsFinely) {
    Polaczenie p, inne;
    p.otworz(plik(), "k", true);
    p.wykonaj(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    p.wykonaj(QStringLiteral("INSERT INTO t VALUES (1)"));
    inne.otworz(plik(), "k");
    int gesto = 0;
    std::function<void()> puscCzytanie;
    // Runs inside p's own wait, on the same thread, so it is the only place where the reader can
    // be let go while p is blocked.
    ustawAkcjePunktu("czekanie-na-czytajacych", [&] {
        ++gesto;
        if (puscCzytanie) puscCzytanie();
    });
    const std::pair<const char*, std::function<void()>> zapisy[] = {
        {"transaction", [&] { p.BeginTrans(); p.wykonaj(QStringLiteral("INSERT INTO t VALUES (2)")); p.CommitTrans(); }},
        {"program's SQL", [&] { p.wykonaj(QStringLiteral("INSERT INTO t VALUES (2)")); }},
        {"statement", [&] { p.wykonaj(QStringLiteral("INSERT INTO t VALUES (?)"), {2}); }},
    };
    for (const auto& [opis, zapisz] : zapisy) {
        SCOPED_TRACE(opis);
        // Another terminal's write transaction, then its commit: waited for as anyone waits.
        p.ustawLimitOczekiwania(20);
        for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
            SCOPED_TRACE(begin);
            inne.wykonaj(QString::fromLatin1(begin));
            gesto = 0;
            bool zajeta = false;
            try {
                zapisz();
            } catch (const BladBazy& e) {
                zajeta = e.zajeta();
            }
            // A transaction that failed on the lock can still have its level open, which would
            // make the next pass start nested.
            if (p.poziomTransakcji() > 0) p.RollbackTrans();
            inne.wykonaj(QStringLiteral("ROLLBACK"));
            EXPECT_TRUE(zajeta);
            EXPECT_EQ(gesto, 0);
        }
        // A reader holding the file while this connection commits: looked at finely.
        p.ustawLimitOczekiwania(30000);
        Zapytanie czyta(inne, QStringLiteral("SELECT a FROM t"));
        // Stopping on a row keeps the statement unfinished, and with it the read lock that p's
        // commit must wait for. Row 1 is never deleted, so there is a row on each pass.
        ASSERT_TRUE(czyta.krok());
        puscCzytanie = [&] { czyta.reset(); };
        gesto = 0;
        zapisz();
        // The callback refers to czyta, which ends with this pass of the loop.
        puscCzytanie = nullptr;
        EXPECT_GT(gesto, 0);
        // Back to the single row 1 for the next way of writing.
        p.wykonaj(QStringLiteral("DELETE FROM t WHERE a = 2"));
    }
    ustawAkcjePunktu("czekanie-na-czytajacych", nullptr);
}
