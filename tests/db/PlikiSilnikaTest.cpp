// The engine's opens and removals through the program's (PlikiSilnika): a work file reached
// by another name, a work file taken away, and a journal of another member naming a file
// to remove. (A link at the journal while terminals work: OtworzBazeTest.)
#include "common/base/Bledy.h"
#include "db/PlikRoboczy.h"
#include "db/Polaczenie.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::db;

namespace {

const QByteArray Klucz = QByteArrayLiteral("klucz-testu");

class PlikiSilnikaTest : public test::KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        poprzedni_ = QDir::currentPath();
    }
    void TearDown() override {
        QDir::setCurrent(poprzedni_);
        KlientTest::TearDown();
    }
    QString w(const char* nazwa) const { return QDir(katalog()).filePath(QString::fromLatin1(nazwa)); }
    static void zapisz(const QString& sciezka, const QByteArray& tresc, mode_t tryb) {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), tryb), 0);
    }
    QString poprzedni_;
};

// A work file named relative to the current folder: a link put in its place (to an empty
// private file the engine takes for a new database) must not be followed, as it is not
// for the same file named in full.
TEST_F(PlikiSilnikaTest, WorkFileNamedRelativelyIsNotOpenedThroughALinkPutThere) {
    for (const bool wzgledna : {false, true}) {
        SCOPED_TRACE(wzgledna);
        ASSERT_TRUE(QDir::setCurrent(katalog()));
        const QString prywatny = w("prywatny");
        const QString nazwa = wzgledna ? QStringLiteral("praca.nowa") : w("praca.nowa");
        QFile::remove(prywatny);
        QFile::remove(w("praca.nowa"));
        zapisz(prywatny, QByteArray(), 0600);
        PlikRoboczy roboczy;
        roboczy.utworz(nazwa);
        ASSERT_EQ(::unlink(QFile::encodeName(w("praca.nowa")).constData()), 0);
        ASSERT_EQ(::symlink("prywatny", QFile::encodeName(w("praca.nowa")).constData()), 0);
        Polaczenie p;
        try {
            p.otworz(nazwa, Klucz, true);
            p.wykonaj(QStringLiteral("CREATE TABLE t (a)"));
        } catch (const BladBazy&) {
        }
        p.zamknij();
        EXPECT_EQ(QFileInfo(prywatny).size(), 0) << "the engine wrote through the link";
    }
}

// A work file named relatively is given back under the name it was taken with, even after
// the current folder changed: a database made later at that name opens as any other.
TEST_F(PlikiSilnikaTest, WorkFileNamedRelativelyIsGivenBackAfterTheCurrentFolderChanged) {
    ASSERT_TRUE(QDir::setCurrent(katalog()));
    ASSERT_TRUE(QDir().mkpath(w("inny")));
    {
        PlikRoboczy roboczy;
        roboczy.utworz(QStringLiteral("praca.nowa"));
        ASSERT_TRUE(QDir::setCurrent(w("inny")));
    }
    ASSERT_TRUE(QFile::remove(w("praca.nowa")));
    Polaczenie p;
    EXPECT_NO_THROW(p.otworz(w("praca.nowa"), Klucz, true));
    EXPECT_NO_THROW(p.wykonaj(QStringLiteral("CREATE TABLE t (a)")));
}

// A work file taken away while it is registered: the engine's open makes nothing at its name.
TEST_F(PlikiSilnikaTest, WorkFileTakenAwayIsNotMadeAgainByTheEngine) {
    const QString nazwa = w("praca.nowa");
    PlikRoboczy roboczy;
    roboczy.utworz(nazwa);
    ASSERT_EQ(::unlink(QFile::encodeName(nazwa).constData()), 0);
    Polaczenie p;
    EXPECT_THROW(p.otworz(nazwa, Klucz, true), BladBazy);
    struct stat s {};
    EXPECT_NE(::lstat(QFile::encodeName(nazwa).constData(), &s), 0) << "a file was made at the work file's name";
}

void dopisz32(QByteArray& b, quint32 v) {
    for (int i = 3; i >= 0; --i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Another member of the group puts a journal (a regular file, as a journal of a killed
// terminal is) beside the database, naming a private file of this user as its master
// journal (a private file, or another database's journal): reading the database must not
// remove that file.
TEST_F(PlikiSilnikaTest, JournalPutBesideTheDatabaseRemovesNoFileItNames) {
  for (const char* nazwany : {"prywatny", "inna.db-journal"}) {
    SCOPED_TRACE(nazwany);
    const QString baza = w("baza.db");
    QFile::remove(baza);
    qint64 strony = 0;
    {
        Polaczenie p;
        p.otworz(baza, Klucz, true);
        p.wykonaj(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1);"));
        strony = p.wartosc(QStringLiteral("PRAGMA page_count")).toLongLong();
    }
    const QString prywatny = w(nazwany);
    zapisz(prywatny, QByteArrayLiteral("tajne"), 0600);

    static const unsigned char magia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    QByteArray j(reinterpret_cast<const char*>(magia), 8);
    dopisz32(j, 0);                               // no pages
    dopisz32(j, 0x12345678);                      // checksum seed
    dopisz32(j, static_cast<quint32>(strony));    // size of the database before
    dopisz32(j, 512);                             // sector
    dopisz32(j, 0);                               // page size: the database's
    j.append(QByteArray(512 - j.size(), '\0'));
    const QByteArray nazwa = QFile::encodeName(prywatny);
    dopisz32(j, 0x40000000 / 4096 + 1);
    j.append(nazwa);
    quint32 suma = 0;
    for (const char c : nazwa) suma += static_cast<quint32>(static_cast<signed char>(c));
    dopisz32(j, static_cast<quint32>(nazwa.size()));
    dopisz32(j, suma);
    j.append(reinterpret_cast<const char*>(magia), 8);
    zapisz(baza + QStringLiteral("-journal"), j, 0660);

    Polaczenie p;
    try {
        p.otworz(baza, Klucz);
        p.wartosc(QStringLiteral("SELECT count(*) FROM t"));
    } catch (const BladBazy&) {
    }
    EXPECT_TRUE(QFile::exists(prywatny)) << "the engine removed the file the journal named";
    // The journal itself was rolled back and removed: the database reads on.
    EXPECT_FALSE(QFile::exists(baza + QStringLiteral("-journal")));
    Polaczenie dalej;
    dalej.otworz(baza, Klucz);
    EXPECT_EQ(dalej.wartosc(QStringLiteral("SELECT count(*) FROM t")).toLongLong(), 1);
  }
}

// What the engine makes and removes itself goes on: its temporary files (removed as soon
// as they are opened) and the master journal of a write to two files leave nothing behind.
TEST_F(PlikiSilnikaTest, FilesTheEngineMakesItselfAreStillRemoved) {
    const QString tymczasowe = w("tymczasowe");
    ASSERT_TRUE(QDir().mkpath(tymczasowe));
    Polaczenie p;
    p.otworz(w("baza.db"), Klucz, true);
    p.wykonaj(QStringLiteral("PRAGMA temp_store_directory = '%1'").arg(tymczasowe));
    p.wykonaj(QStringLiteral("PRAGMA temp_store = FILE"));
    // A small cache: the temporary database is written to its file.
    p.wykonaj(QStringLiteral("CREATE TEMP TABLE x (a); PRAGMA temp.cache_size = 2;"));
    p.wykonaj(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                             "INSERT INTO x SELECT randomblob(200) FROM n"));
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT count(*) FROM x")).toLongLong(), 2000);
    EXPECT_TRUE(QDir(tymczasowe).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    p.wykonaj(QStringLiteral("PRAGMA temp_store_directory = ''"));

    p.wykonaj(QStringLiteral("CREATE TABLE t (a)"));
    p.wykonaj(QStringLiteral("ATTACH DATABASE ? AS druga KEY ?"), {w("druga.db"), QString::fromLatin1(Klucz)});
    p.wykonaj(QStringLiteral("CREATE TABLE druga.t (a)"));
    p.wykonaj(QStringLiteral("BEGIN; INSERT INTO t VALUES (1); INSERT INTO druga.t VALUES (2); COMMIT;"));
    EXPECT_EQ(p.wartosc(QStringLiteral("SELECT count(*) FROM druga.t")).toLongLong(), 1);
    EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("*-mj*"), QStringLiteral("*-journal")}, QDir::AllEntries | QDir::System),
              QStringList());
}

} // namespace
