// At the start, the work files of writes that a kill ended go from every folder the
// program writes (its own folders, the folders remembered for the operator's files); a
// writer still writing keeps its work file, and its file is put in place whole.
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/base/KatalogPlikow.h"
#include "common/base/ZapisPliku.h"
#include "db/FolderRoboczy.h"
#include "shell/PlikiWlasne.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace klient;

namespace {

using PlikiRoboczeTest = test::KlientTest;

QStringList robocze(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.~*")}, QDir::Files | QDir::Hidden | QDir::System);
}

TEST_F(PlikiRoboczeTest, AKilledWritersWorkFilesGoAtTheStartARunningWritersStays) {
    QTemporaryDir wyciagi;
    const QString wy = QDir(katalog()).filePath(QStringLiteral("wy"));
    ASSERT_TRUE(QDir().mkpath(wy));
    ZapamietajKatalog(QStringLiteral("Wyciag"), QDir(wyciagi.path()).filePath(QStringLiteral("MT940.sta")));
    const QStringList cele{QDir(katalog()).filePath(QStringLiteral("instalacja.ini")), QDir(wy).filePath(QStringLiteral("wersja.txt")),
                           QDir(wyciagi.path()).filePath(QStringLiteral("MT940.sta"))};
    const pid_t zabity = ::fork();
    ASSERT_GE(zabity, 0);
    if (zabity == 0) {
        for (const QString& c : cele) {
            auto* z = new ZapisPliku(c, true);   // never destroyed: the process ends as a kill ends it
            z->zapisz("niedokonczony");
            z->seek(z->pos());
        }
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(zabity, nullptr, 0), zabity);
    for (const QString& c : cele) ASSERT_EQ(robocze(QFileInfo(c).absolutePath()).size(), 1) << c.toStdString();
    ZapisPliku trwajacy(cele[2]);
    trwajacy.zapisz("caly wyciag");
    shell::UsunPorzuconePlikiRoboczeProgramu();
    EXPECT_TRUE(robocze(katalog()).isEmpty());
    EXPECT_TRUE(robocze(wy).isEmpty());
    EXPECT_EQ(robocze(wyciagi.path()).size(), 1);   // the running writer's
    trwajacy.zatwierdz();
    EXPECT_TRUE(robocze(wyciagi.path()).isEmpty());
    QFile f(cele[2]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("caly wyciag"));
}

// A compaction, a daily copy or a first start killed on its way leaves its work folder (the
// user's alone, holding a whole copy of the database): the start removes such folders
// beside the database and in the folder of copies once no program holds them; the folder
// of a copy going on (another instance's) stays.
TEST_F(PlikiRoboczeTest, WorkFoldersOfAKilledCopyOrCompactionGoAtTheStartOneInUseStays) {
    G().KatalogBazy = QDir(katalog()).filePath(QStringLiteral("baza"));
    G().KatalogKopii = QDir(katalog()).filePath(QStringLiteral("kopie"));
    ASSERT_TRUE(QDir().mkpath(G().KatalogBazy));
    ASSERT_TRUE(QDir().mkpath(G().KatalogKopii));
    const pid_t zabity = ::fork();
    ASSERT_GE(zabity, 0);
    if (zabity == 0) {
        // Never destroyed: the process ends as a kill ends it.
        for (const auto& [folder, przedrostek] : {std::pair{G().KatalogBazy, QStringLiteral("tqklienX")},
                                                  std::pair{G().KatalogBazy, QStringLiteral("tqklient.nowa")},
                                                  std::pair{G().KatalogKopii, QStringLiteral("tqklien4")}}) {
            auto* f = new db::FolderRoboczy(folder, przedrostek);
            const int plik = f->utworz(QStringLiteral("tqklien4.mdb"));
            if (plik < 0 || ::write(plik, "kopia bazy", 10) != 10) ::_exit(1);
        }
        ::_exit(0);
    }
    int stan = -1;
    ASSERT_EQ(::waitpid(zabity, &stan, 0), zabity);
    ASSERT_EQ(stan, 0);
    const auto foldery = [](const QString& k) {
        return QDir(k).entryList({QStringLiteral("tqklien*.??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    ASSERT_EQ(foldery(G().KatalogBazy).size() + foldery(G().KatalogKopii).size(), 3);
    const db::FolderRoboczy trwajacy(G().KatalogKopii, QStringLiteral("tqklien5"));
    shell::UsunPorzuconePlikiRoboczeProgramu();
    EXPECT_TRUE(foldery(G().KatalogBazy).isEmpty()) << foldery(G().KatalogBazy).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(foldery(G().KatalogKopii), QStringList{QFileInfo(trwajacy.sciezka()).fileName()});
}

} // namespace
