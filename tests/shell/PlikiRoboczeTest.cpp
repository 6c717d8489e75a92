// At the start, the work files of writes that a kill ended go from every folder the
// program writes (its own folders, the folders remembered for the operator's files); a
// writer still writing keeps its work file, and its file is put in place whole.
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/base/KatalogPlikow.h"
#include "common/base/Lorq32.h"
#include "common/base/ZapisPliku.h"
#include "db/FolderRoboczy.h"
#include "shell/PlikiWlasne.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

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

// Another instance of the program (a process of the same user) unpacks the bank's answer
// through the bridge library, held at a point of its write, while a start's clean-up runs:
// a work file just made and not yet locked is taken by the clean-up, and the library makes
// another; one being written is locked and stays. Either way the unpack ends whole. A
// library writer killed there leaves a work file that the clean-up removes, and so does an
// archive work file of the ZIP library that a kill left.
namespace zatrzymanie {
const char* punkt = nullptr;
bool zabij = false;
int doRodzica = -1, odRodzica = -1;

void krok(const char* nazwa) {
    if (!punkt || std::strcmp(nazwa, punkt) != 0) return;
    punkt = nullptr;
    char c = 'p';
    (void)!::write(doRodzica, &c, 1);
    if (zabij) ::_exit(99);
    (void)!::read(odRodzica, &c, 1);
}
} // namespace zatrzymanie

TEST_F(PlikiRoboczeTest, TheLibrarysWorkFilesAreLockedWhileWrittenAndAKilledOnesGo) {
    const QString we = QDir(katalog()).filePath(QStringLiteral("we"));
    const QString zrodla = QDir(katalog()).filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(we) && QDir().mkpath(zrodla));
    const QByteArray skrypt(100000, 'S'), salda = "\"0042\",\"100.00\"\r\n";
    for (const auto& [nazwa, tresc] : {std::pair{"skrypt.mem", skrypt}, std::pair{"rachiban.lrq", salda}}) {
        QFile f(QDir(zrodla).filePath(QLatin1String(nazwa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    const QByteArray zip = QFile::encodeName(QDir(katalog()).filePath(QStringLiteral("$bank.lrq")));
    ASSERT_EQ(lorq32::ab_zip(zip.constData(), QFile::encodeName(zrodla + QStringLiteral("/*.*")).constData()), 2);
    ASSERT_TRUE(robocze(katalog()).isEmpty()) << "the packing left a work file";
    // The ZIP library's own work file of an archive, as a kill while it was written leaves it.
    const QString zipowy = QDir(katalog()).filePath(QStringLiteral("$klient.tmp.~0123456789ab.Xy12Za"));
    const auto ustawPunkt = reinterpret_cast<void (*)(void (*)(const char*))>(lorq32::adres("lorq32_punkt_testowy"));

    const struct {
        const char* punkt;
        bool zabij;
    } przypadki[] = {{"plik-roboczy", false}, {"zapis", false}, {"zapis", true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.punkt) + (p.zabij ? " killed" : ""));
        QDir(we).removeRecursively();
        QFile(zipowy).open(QIODevice::WriteOnly);
        int doRodzica[2], odRodzica[2];
        ASSERT_EQ(::pipe(doRodzica), 0);
        ASSERT_EQ(::pipe(odRodzica), 0);
        const pid_t inny = ::fork();
        ASSERT_GE(inny, 0);
        if (inny == 0) {
            zatrzymanie::punkt = p.punkt;
            zatrzymanie::zabij = p.zabij;
            zatrzymanie::doRodzica = doRodzica[1];
            zatrzymanie::odRodzica = odRodzica[0];
            ustawPunkt(&zatrzymanie::krok);
            const int r = lorq32::ab_unzip(zip.constData(), QFile::encodeName(we).constData());
            ::_exit(r == 2 ? 0 : 1);
        }
        ::close(doRodzica[1]);
        ::close(odRodzica[0]);
        char c = 0;
        ASSERT_EQ(::read(doRodzica[0], &c, 1), 1) << "the other instance never reached the point";
        int status = 0;
        if (p.zabij) ASSERT_EQ(::waitpid(inny, &status, 0), inny);
        EXPECT_EQ(robocze(we).size(), 1);
        shell::UsunPorzuconePlikiRoboczeProgramu();
        EXPECT_FALSE(QFile::exists(zipowy));
        EXPECT_EQ(robocze(we).size(), p.punkt == std::string("zapis") && !p.zabij ? 1 : 0);
        if (!p.zabij) {
            (void)!::write(odRodzica[1], "d", 1);
            ASSERT_EQ(::waitpid(inny, &status, 0), inny);
        }
        ::close(doRodzica[0]);
        ::close(odRodzica[1]);
        ASSERT_TRUE(WIFEXITED(status));
        if (p.zabij) {
            EXPECT_EQ(WEXITSTATUS(status), 99);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unpack failed";
        EXPECT_TRUE(robocze(we).isEmpty());
        for (const auto& [nazwa, tresc] : {std::pair{"skrypt.mem", skrypt}, std::pair{"rachiban.lrq", salda}}) {
            QFile f(QDir(we).filePath(QLatin1String(nazwa)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa;
            EXPECT_EQ(f.readAll(), tresc) << nazwa;
        }
    }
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
