// The compaction in the database's folder shared by a group (2770), with another user of
// the group watching the folder (inotify) and swapping each name the compaction makes (its
// work folder, the database's name) for a link to a user's private file or folder, a link
// to nothing, a pipe, a folder or a file of his own, at the moment it appears or at a step after. The
// other user is a process of its own (uid and group 65534); each step of the compaction
// waits until he has seen the folder's events so far and acted, so every round is the race
// at that step, without a pause.
#include "common/base/Globalne.h"
#include "db/Kopie.h"
#include "db/Obecnosc.h"
#include "db/PunktPrzerwania.h"
#include "BazaOtwarta.h"
#include "ObcyObserwator.h"
#include "PelnyDysk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

using namespace klient;
using namespace klient::db;
using test::Obserwowany;
using test::GrupaBazy;
using test::UidInnego;
using test::Obserwator;
using test::Podrzut;

namespace {

const char* const Punkty[] = {"kopia-folder", "kopia-robocza-utworzona", "kopia-przed-zamiana", "kompaktowanie-tryb",
                              "kompaktowanie-przed-zamiana", "kompaktowanie-po-zamianie"};

class KompaktowanieObcyTest : public test::BazaOtwarta {
protected:
    void SetUp() override {
        BazaOtwarta::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "another user needs root";
        // The database's folder is a file system of its own in memory (its flushes cost
        // nothing), so that the program folder lies on another one: the database before is
        // kept there as a copy read through its descriptor.
        QDir(G().KatalogBazy).removeRecursively();
        dysk_ = std::make_unique<test::PelnyDysk>(G().KatalogBazy, 64 << 20);
        // A small database under the installation's key: every round compacts it.
        {
            Polaczenie p;
            p.otworz(SciezkaBazy(), KluczBazy(), true);
            p.wykonaj(QStringLiteral("CREATE TABLE Dziennik (Tresc TEXT)"));
            p.BeginTrans();
            for (int i = 0; i < Wierszy; ++i) p.wykonaj(QStringLiteral("INSERT INTO Dziennik VALUES (?)"), {QStringLiteral("linia %1").arg(i)});
            p.CommitTrans();
        }
        Env().ustawBaze(SciezkaBazy(), KluczBazy());
        Env().otworz();
        // The folder and the database are the group's, as an administrator sets them up.
        ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
        for (const QString& p : {G().KatalogBazy, SciezkaBazy()})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 0, GrupaBazy), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(G().KatalogBazy).constData(), 02770), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(SciezkaBazy()).constData(), 0660), 0);
        // A private file of the user, which no link may make the program read or write.
        QFile f(prywatny());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(prywatny()).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkdir(prywatny() + QStringLiteral(".d")));
        ASSERT_EQ(::chmod(QFile::encodeName(prywatny() + QStringLiteral(".d")).constData(), 0700), 0);
    }
    void TearDown() override {
        for (const char* p : Punkty) ustawAkcjePunktu(p, nullptr);
        ustawAkcjePunktu("kopia-w-polowie", nullptr);
        BazaOtwarta::TearDown();
        dysk_.reset();
    }
    static constexpr int Wierszy = 50;
    std::unique_ptr<test::PelnyDysk> dysk_;
    QString prywatny() const { return QDir(katalog()).filePath(QStringLiteral("prywatny")); }
    QString odlozony() const { return QDir(G().KatalogBazy).filePath(QStringLiteral("odlozony")); }
    QString poprzednia() const { return QDir(G().KatalogProgramu).filePath(QStringLiteral("tqklien0.mdb")); }
    static struct stat stan(const QString& sciezka) {
        struct stat s {};
        if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0) s.st_mode = 0;
        return s;
    }
    qint64 wiersze(const QString& plik) {
        Polaczenie p;
        p.otworz(plik, KluczBazy());
        return p.wartosc(QStringLiteral("SELECT count(*) FROM Dziennik")).toLongLong();
    }
};

TEST_F(KompaktowanieObcyTest, AnotherUserSwappingEachNameNeverGetsHisFileInTheDatabasesPlace) {
    struct Runda {
        Obserwowany cel;
        int krok;
        Podrzut podrzut;
    };
    std::vector<Runda> rundy;
    for (const Podrzut p : {Podrzut::Dowiazanie, Podrzut::DowiazanieDoFolderu, Podrzut::DowiazanieDoBrakujacego,
                            Podrzut::Kolejka, Podrzut::Katalog, Podrzut::ObcyPlik}) {
        for (int krok = 0; krok < 5; ++krok) rundy.push_back({Obserwowany::FolderRoboczy, krok, p});
        rundy.push_back({Obserwowany::Baza, 5, p});
    }
    ASSERT_GE(rundy.size(), 30u);
    for (const Runda& r : rundy) {
        SCOPED_TRACE(std::string(r.cel == Obserwowany::Baza ? "baza " : "folder ") + Punkty[r.krok] + " "
                     + std::to_string(static_cast<int>(r.podrzut)));
        const struct stat przed = stan(SciezkaBazy());
        Obserwator obcy(G().KatalogBazy, prywatny(), odlozony(), r.cel, r.krok, r.podrzut);
        ASSERT_TRUE(obcy.dziala());
        for (const char* p : Punkty) ustawAkcjePunktu(p, [&] { obcy.krok(); });
        okna->pokazane.clear();
        dziennik.clear();
        kompaktowanie(false, zapisz());
        for (const char* p : Punkty) ustawAkcjePunktu(p, nullptr);
        obcy.zakoncz();
        ASSERT_TRUE(obcy.dzialal());
        ASSERT_EQ(teksty().size(), 1);
        const QString tekst = teksty().first();
        const struct stat po = stan(SciezkaBazy());
        // The private file is as it was, and nothing named by a link came to be.
        EXPECT_EQ(stan(prywatny()).st_mode & 0777, 0600u);
        EXPECT_EQ(stan(prywatny()).st_size, 5);
        EXPECT_EQ(stan(prywatny() + QStringLiteral(".brak")).st_mode, 0u);
        EXPECT_EQ(stan(prywatny() + QStringLiteral(".d")).st_mode & 07777, 0700u);
        EXPECT_TRUE(QDir(prywatny() + QStringLiteral(".d")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            << "something was written in the private folder";
        // No work folder of the compaction is left (a folder of that name may be his).
        for (const QString& n : QDir(G().KatalogBazy).entryList({QStringLiteral("tqklienX.*")}, QDir::AllEntries | QDir::System))
            EXPECT_EQ(stan(QDir(G().KatalogBazy).filePath(n)).st_uid, UidInnego) << n.toStdString();
        if (r.cel == Obserwowany::Baza && r.podrzut == Podrzut::Katalog) {
            // A folder cannot be replaced: the operator is told where the database lies.
            EXPECT_TRUE(tekst.contains(QStringLiteral("w jego miejscu jest folder"))) << tekst.toStdString();
            EXPECT_TRUE(tekst.endsWith(QStringLiteral("Baza danych sprzed kompaktowania jest zachowana w pliku %1.").arg(poprzednia())))
                << tekst.toStdString();
            EXPECT_EQ(wiersze(poprzednia()), Wierszy);
            Env().zamknij();
            ASSERT_EQ(::rmdir(QFile::encodeName(SciezkaBazy()).constData()), 0);
            ASSERT_EQ(::rename(QFile::encodeName(odlozony()).constData(), QFile::encodeName(SciezkaBazy()).constData()), 0);
            Env().otworz();
            continue;
        }
        // The engine reaches the work folder through its descriptor: whatever he put at its
        // name, the compaction ends as without him.
        EXPECT_EQ(tekst, QStringLiteral("Kompaktowanie zakończono poprawnie"));
        EXPECT_NE(po.st_ino, przed.st_ino);
        EXPECT_EQ(dziennik, QStringList{QStringLiteral("Kompaktowanie bazy danych")});
        // The database's name holds a regular file of the user's, shared with the group as
        // before, with every row, and the program works on it.
        EXPECT_TRUE(S_ISREG(po.st_mode));
        EXPECT_EQ(po.st_uid, ::geteuid());
        EXPECT_EQ(po.st_gid, GrupaBazy);
        EXPECT_EQ(po.st_mode & 07777, 0660u);
        EXPECT_TRUE(Env().polaczona());
        EXPECT_EQ(Env().dbBaza().wartosc(QStringLiteral("SELECT count(*) FROM Dziennik")).toLongLong(), Wierszy);
        if (r.cel == Obserwowany::FolderRoboczy) {
            // What he put at the folder's name is his and stays; the folder he took away,
            // the user's own, is gone.
            const struct stat jego = stan(QFile::decodeName(obcy.nazwa()));
            EXPECT_EQ(jego.st_uid, UidInnego);
            EXPECT_NE(jego.st_mode, 0u);
            EXPECT_EQ(stan(odlozony()).st_mode, 0u);
            if (S_ISDIR(jego.st_mode)) ::rmdir(obcy.nazwa().constData());
            else ::unlink(obcy.nazwa().constData());
        } else {
            // What he put at the database's name was replaced; the compacted file he moved
            // away is a second name of the database.
            EXPECT_EQ(stan(odlozony()).st_ino, po.st_ino);
            ::unlink(QFile::encodeName(odlozony()).constData());
        }
    }
}

// The daily copy into a folder of copies every terminal writes (here the database's own
// 2770 folder), the other user swapping the copy's work folder at each of its steps: the
// engine reaches the copy and its journal through the folder's descriptor, so nothing is
// written through what he put there, and every copy is made whole, without a word.
TEST_F(KompaktowanieObcyTest, AnotherUserSwappingTheDailyCopysWorkFolderNeitherStopsItNorGetsAnythingWritten) {
    const char* const kroki[] = {"kopia-folder", "kopia-robocza-utworzona", "kopia-w-polowie", "kopia-przed-zamiana"};
    G().KatalogKopii = G().KatalogBazy;
    const auto czytaj = [](const QString&, const QString& domyslna, bool) { return domyslna; };
    for (int runda = 0; runda < 30; ++runda) {
        const int krok = runda % 4, numer = 1 + runda % 2;
        const auto p = static_cast<Podrzut>(runda / 4 % 6);
        SCOPED_TRACE(std::string(kroki[krok]) + " " + std::to_string(static_cast<int>(p)) + " slot "
                     + std::to_string(numer));
        G().NumerKopii = static_cast<qint16>(numer);
        const QString kopia = QDir(G().KatalogKopii).filePath(QStringLiteral("tqklien%1.mdb").arg(numer));
        Obserwator obcy(G().KatalogBazy, prywatny(), odlozony(), Obserwowany::FolderRoboczy, krok, p,
                        QByteArray("tqklien") + QByteArray::number(numer) + '.');
        ASSERT_TRUE(obcy.dziala());
        for (const char* k : kroki) ustawAkcjePunktu(k, [&] { obcy.krok(); });
        okna->pokazane.clear();
        KopiaBazy(czytaj);
        for (const char* k : kroki) ustawAkcjePunktu(k, nullptr);
        obcy.zakoncz();
        ASSERT_TRUE(obcy.dzialal());
        EXPECT_TRUE(teksty().isEmpty()) << teksty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(G().NumerKopii, numer + 1);
        EXPECT_TRUE(S_ISREG(stan(kopia).st_mode));
        EXPECT_EQ(wiersze(kopia), Wierszy);
        EXPECT_EQ(stan(prywatny()).st_mode & 0777, 0600u);
        EXPECT_EQ(stan(prywatny()).st_size, 5);
        EXPECT_EQ(stan(prywatny() + QStringLiteral(".brak")).st_mode, 0u);
        EXPECT_TRUE(QDir(prywatny() + QStringLiteral(".d"))
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            << "something was written in the private folder";
        // The user's folder he moved away is gone; what he put at its name is his.
        EXPECT_EQ(stan(odlozony()).st_mode, 0u);
        const struct stat jego = stan(QFile::decodeName(obcy.nazwa()));
        EXPECT_EQ(jego.st_uid, UidInnego);
        if (S_ISDIR(jego.st_mode)) ::rmdir(obcy.nazwa().constData());
        else ::unlink(obcy.nazwa().constData());
        ::unlink(QFile::encodeName(kopia).constData());
        if (HasFailure()) return;
    }
}

} // namespace
