#include "common/base/Bledy.h"
#include "db/Polaczenie.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::db;

class PolaczenieTest : public test::KlientTest {
protected:
    QString plik() const { return katalog() + QStringLiteral("/t.db"); }
};

TEST_F(PolaczenieTest, FileIsEncryptedAndNeedsTheKey) {
    {
        Polaczenie p;
        p.otworz(plik(), "sekret", true);
        p.wykonaj(QStringLiteral("CREATE TABLE t (a TEXT)"));
        p.wykonaj(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("zażółć")});
    }
    QFile f(plik());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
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
    for (const char* s : {"żaba", "Zebra", "łódź", "Lody", "ćma", "cma", "Ąb", "ab", "Ósmy", "osa", "1x", " x"})
        p.wykonaj(QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromUtf8(s)});
    QStringList got;
    auto z = p.przygotuj(QStringLiteral("SELECT a FROM t ORDER BY a"));
    while (z.krok()) got << z.tekst(0);
    EXPECT_EQ(got.join(QLatin1Char('|')), QString::fromUtf8(" x|1x|ab|Ąb|cma|ćma|Lody|łódź|osa|Ósmy|Zebra|żaba"));
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT count(*) FROM t WHERE a = ?"), {QString::fromUtf8("ŻABA")}).toLongLong(), 1);
}

TEST_F(PolaczenieTest, NestedTransactionsRollBackInnerOnly) {
    Polaczenie p;
    p.otworz(plik(), "k", true);
    p.wykonaj(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    EXPECT_EQ(p.BeginTrans(), 1);
    p.wykonaj(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(p.BeginTrans(), 2);
    p.wykonaj(QStringLiteral("INSERT INTO t VALUES (2)"));
    p.RollbackTrans();
    p.CommitTrans();
    EXPECT_EQ(p.poziomTransakcji(), 0);
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT group_concat(a) FROM t")).toString(), QStringLiteral("1"));
    EXPECT_THROW(p.CommitTrans(), BladBazy);
}
