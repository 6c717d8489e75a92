// The program's file writer: a write, the flush or the commit that fails leaves the file
// that was there as it was (or none where there was none), names the file and the
// reason, and leaves no work file; a copy read back that differs is said so.
#include "PelnyDysk.h"
#include "common/base/Bledy.h"
#include "common/base/ZapisPliku.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>

using namespace klient;

namespace {

QByteArray tresc(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

void zapiszWprost(const QString& p, const QByteArray& d) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
}

// The text of the failure of writing through the writer, or "" when it wrote.
QString bladZapisu(const QString& p, const QByteArray& d) {
    try {
        ZapisPliku z(p);
        QTextStream s(&z);
        s << QString::fromLatin1(d);
        s.flush();
        z.zatwierdz();
        return {};
    } catch (const BladPliku& e) {
        return e.opis();
    }
}

bool prywatny(const QString& p) {
    const QFileDevice::Permissions inni = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return !(QFile::permissions(p) & inni) && (QFile::permissions(p) & QFileDevice::WriteOwner);
}

const char* FolderPomocnika = "KLIENT_PELNY_DYSK_FOLDER";

// Whether a file system is mounted on `folder` as this process sees it.
bool zamontowany(const QString& folder) {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray szukany = ' ' + QFile::encodeName(QDir(folder).absolutePath()) + ' ';
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.contains(szukany)) return true;
    return false;
}

} // namespace

class ZapisPlikuTest : public ::testing::Test {
protected:
    void TearDown() override { awariaZapisuW({}); }
    QTemporaryDir dir_;
    QString plik(const QString& n) const { return dir_.filePath(n); }
};

TEST_F(ZapisPlikuTest, EveryFailingStepLeavesTheTargetAsItWasAndNamesTheFile) {
    const QByteArray dobry("dobra zawartosc"), nowy(200000, 'n');   // more than the writer holds
    for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
        for (const bool byl : {true, false}) {
            SCOPED_TRACE(std::string(etap) + (byl ? " nad plikiem" : " bez pliku"));
            const QString cel = plik(QStringLiteral("o12.lrq"));
            QFile::remove(cel);
            if (byl) zapiszWprost(cel, dobry);
            for (const QByteArray& d : {QByteArray("krotki"), nowy}) {
                awariaZapisuW("o12.lrq:" + QByteArray(etap));
                const QString b = bladZapisu(cel, d);
                EXPECT_TRUE(b.contains(QDir::toNativeSeparators(cel))) << b.toStdString();
                EXPECT_TRUE(b.contains(QStringLiteral("brak miejsca na dysku"))) << b.toStdString();
                EXPECT_EQ(QFile::exists(cel), byl);
                if (byl) {
                    EXPECT_EQ(tresc(cel), dobry);
                }
            }
            awariaZapisuW({});
            EXPECT_EQ(bladZapisu(cel, nowy), QString());
            EXPECT_EQ(tresc(cel), nowy);
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("o12.lrq")});
        }
    }
}

TEST_F(ZapisPlikuTest, AFullDiskKeepsTheGoodFileAndAFreedDiskTakesTheNewOne) {
    const QString folder = plik(QStringLiteral("archiwum"));
    test::PelnyDysk dysk(folder, 1 << 20);
    const QString cel = QDir(folder).filePath(QStringLiteral("b12.zip"));
    const QByteArray dobry(5000, 'd'), nowy(300000, 'n');
    ZapiszCalyPlik(cel, dobry, true);
    EXPECT_TRUE(prywatny(cel));
    dysk.zapelnij();
    const QString b = bladZapisu(cel, nowy);
    EXPECT_TRUE(b.contains(QStringLiteral("brak miejsca na dysku"))) << b.toStdString();
    EXPECT_EQ(tresc(cel), dobry);
    dysk.zwolnij();
    ZapiszCalyPlik(cel, nowy);
    SprawdzZapisany(cel, nowy);
    EXPECT_TRUE(prywatny(cel));
}

TEST_F(ZapisPlikuTest, ACopyReadBackThatDiffersIsSaidSo) {
    const QString cel = plik(QStringLiteral("k3.zip"));
    zapiszWprost(cel, "krotka");
    for (const QByteArray& oczekiwane : {QByteArray("krotka i dluzsza"), QByteArray("KROTKA"), QByteArray()}) {
        try {
            SprawdzZapisany(cel, oczekiwane);
            ADD_FAILURE() << oczekiwane.constData();
        } catch (const BladPliku& e) {
            EXPECT_TRUE(e.opis().contains(QDir::toNativeSeparators(cel))) << e.opis().toStdString();
        }
    }
    EXPECT_THROW(SprawdzZapisany(plik(QStringLiteral("brak.zip")), "x"), BladPliku);
    EXPECT_NO_THROW(SprawdzZapisany(cel, "krotka"));
}

// A link planted where a private file is written (to a file anyone may write, or to a
// file of someone else's) neither lends the new file its target's mode nor is written
// through: the new file takes the link's place and is its user's alone.
TEST_F(ZapisPlikuTest, APlantedLinkLendsNoModeAndIsNotWrittenThrough) {
    const QString obcy = plik(QStringLiteral("obcy.txt"));
    zapiszWprost(obcy, "obcy");
    ASSERT_TRUE(QFile::setPermissions(obcy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    const QString cel = plik(QStringLiteral("b7.zip"));
    ASSERT_TRUE(QFile::link(obcy, cel));
    ZapiszCalyPlik(cel, "kopia", true);
    EXPECT_FALSE(QFileInfo(cel).isSymLink());
    EXPECT_TRUE(prywatny(cel));
    EXPECT_EQ(tresc(cel), QByteArray("kopia"));
    EXPECT_EQ(tresc(obcy), QByteArray("obcy"));
}

// The helper role: fills a disk of its own and ends at once, as a test that crashes or is
// killed does, without its destructors.
TEST(PelnyDyskPomocnik, Pomocnik) {
    const QString folder = qEnvironmentVariable(FolderPomocnika);
    if (folder.isEmpty()) GTEST_SKIP() << "only as the helper of a test";
    test::PelnyDysk dysk(folder, 1 << 20);
    dysk.zapelnij();
    std::printf("%s\n", dysk.prawdziwy() ? "ZAMONTOWANY" : "PRZELACZNIK");
    std::fflush(stdout);
    std::_Exit(86);
}

// A test process that ends without unmounting its full disk leaves no file system
// mounted behind it, so that no later run meets it.
TEST_F(ZapisPlikuTest, AFullDiskOfAProcessThatDiesIsNotLeftMounted) {
    const QString folder = plik(QStringLiteral("archiwum"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FolderPomocnika), folder);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PelnyDyskPomocnik.*")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray wyjscie = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 86) << wyjscie.constData();
    if (!wyjscie.contains("ZAMONTOWANY")) GTEST_SKIP() << "no file system may be mounted here";
    const bool zostal = zamontowany(folder);
    if (zostal) ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    EXPECT_FALSE(zostal);
}
