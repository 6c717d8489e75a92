// At the start, the work files of writes that a kill ended go from every folder the
// program writes (its own folders, the folders remembered for the operator's files); a
// writer still writing keeps its work file, and its file is put in place whole.
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/base/KatalogPlikow.h"
#include "common/base/ZapisPliku.h"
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

} // namespace
