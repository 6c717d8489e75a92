// The transmission lock between terminals: a second process (this test program started
// again in a helper role, with its own program folder on the same database folder) cannot
// take the lock while this one holds it, and takes it once it is released or its holder
// has ended. The lock file lies beside the database and is opened as safely as the other
// files there.
#include "transfers/Blokada.h"

#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

const char* Rola = "KLIENT_BLOKADA_ROLA";
const char* Katalog = "KLIENT_BLOKADA_KATALOG";
const char* KatalogProgramu = "KLIENT_BLOKADA_PROGRAM";

// Starts this program as another terminal of the database in `katalog`, with a program
// folder of its own.
QProcess* drugiTerminal(const QString& katalog, const char* rola) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
    env.insert(QString::fromLatin1(Katalog), katalog);
    env.insert(QString::fromLatin1(KatalogProgramu), QDir(katalog).filePath(QStringLiteral("drugi")));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DrugiTerminal.*")});
    return p;
}

// The first line the other terminal reports: "WZIETA" or "ZAJETA".
QString odpowiedz(QProcess* p) {
    QByteArray wyjscie;
    while (!wyjscie.contains("WZIETA") && !wyjscie.contains("ZAJETA") && p->waitForReadyRead(30000))
        wyjscie += p->readAllStandardOutput();
    return wyjscie.contains("WZIETA") ? QStringLiteral("WZIETA") : wyjscie.contains("ZAJETA") ? QStringLiteral("ZAJETA") : QString();
}

QString zakoncz(QProcess* p) {
    const QString o = odpowiedz(p);
    p->waitForFinished(30000);
    delete p;
    return o;
}

} // namespace

// The helper role: takes the lock, reports, and with the role "trzymaj" holds it until killed.
TEST(DrugiTerminal, Pomocnik) {
    const QByteArray rola = qgetenv(Rola);
    if (rola.isEmpty()) GTEST_SKIP() << "only as the second terminal";
    G().KatalogBazy = qEnvironmentVariable(Katalog);
    G().KatalogProgramu = qEnvironmentVariable(KatalogProgramu);
    QDir().mkpath(G().KatalogProgramu);
    const bool zajeta = JestTransmisja(false, false);
    std::printf("%s\n", zajeta ? "ZAJETA" : "WZIETA");
    std::fflush(stdout);
    if (rola == "trzymaj" && !zajeta)
        for (;;) QThread::sleep(1);
}

class Blokada : public KlientTest {
protected:
    void TearDown() override {
        JestTransmisja(false, true);
        KlientTest::TearDown();
    }
};

TEST_F(Blokada, SprawdzenieWziecieIZwolnienie) {
    auto& dialogi = zainstalujDialogi();
    EXPECT_FALSE(JestTransmisja(true, false));
    EXPECT_TRUE(dialogi.pokazane.empty());

    EXPECT_FALSE(JestTransmisja(false, false));
    QFile f(PlikBlokady());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("BLOKADA\r\n"));
    f.close();

    EXPECT_TRUE(JestTransmisja(true, false));
    ASSERT_EQ(dialogi.pokazane.size(), 1u);
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Uwaga trwa transmisja"));
    EXPECT_EQ(dialogi.pokazane[0].tytul, QStringLiteral("Uwaga"));
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Informacja);
    EXPECT_TRUE(JestTransmisja(false, false));   // a second take by the holder

    EXPECT_FALSE(JestTransmisja(false, true));
    EXPECT_FALSE(QFile::exists(PlikBlokady()));
    EXPECT_FALSE(JestTransmisja(false, true));   // nothing held, nothing shown
    EXPECT_EQ(dialogi.pokazane.size(), 1u);
}

TEST_F(Blokada, DrugiProcesCzekaNaZwolnienie) {
    ASSERT_FALSE(JestTransmisja(false, false));
    EXPECT_EQ(zakoncz(drugiTerminal(katalog(), "probuj")), QStringLiteral("ZAJETA"));
    EXPECT_TRUE(QFile::exists(PlikBlokady()));   // the other terminal removed nothing
    EXPECT_FALSE(JestTransmisja(false, true));
    EXPECT_EQ(zakoncz(drugiTerminal(katalog(), "probuj")), QStringLiteral("WZIETA"));
}

TEST_F(Blokada, ZakonczonyPosiadaczZwalniaBlokade) {
    auto& dialogi = zainstalujDialogi();
    QProcess* posiadacz = drugiTerminal(katalog(), "trzymaj");
    ASSERT_EQ(odpowiedz(posiadacz), QStringLiteral("WZIETA"));
    EXPECT_TRUE(JestTransmisja(true, false));
    EXPECT_TRUE(JestTransmisja(false, false));
    EXPECT_TRUE(JestTransmisja(false, true));    // another terminal's lock is not removed
    EXPECT_TRUE(QFile::exists(PlikBlokady()));

    posiadacz->kill();
    posiadacz->waitForFinished(30000);
    delete posiadacz;
    // The file left behind holds no lock: the check removes it and finds no transmission.
    EXPECT_FALSE(JestTransmisja(true, false));
    EXPECT_FALSE(QFile::exists(PlikBlokady()));
    EXPECT_FALSE(JestTransmisja(false, false));
    EXPECT_EQ(dialogi.pokazane.size(), 1u);
}

// The file lies in the database's folder, whatever the program folder; made there it takes
// the database's access for its group whatever the umask; a link in its place is never
// followed: the take fails (the caller does not go on as the holder) and the link's
// target stays as it was.
TEST_F(Blokada, PlikWFolderzeBazy) {
    auto& dialogi = zainstalujDialogi();
    G().KatalogBazy = katalog();
    G().KatalogProgramu = QDir(katalog()).filePath(QStringLiteral("program"));
    QDir().mkpath(G().KatalogProgramu);
    EXPECT_EQ(PlikBlokady(), QDir(katalog()).filePath(QStringLiteral("TrwaTran.dat")));
    QFile baza(QDir(katalog()).filePath(QStringLiteral("tqklient.mdb")));
    ASSERT_TRUE(baza.open(QIODevice::WriteOnly));
    baza.close();
    ASSERT_TRUE(baza.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    const mode_t dawnaMaska = ::umask(077);
    EXPECT_FALSE(JestTransmisja(false, false));
    ::umask(dawnaMaska);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(PlikBlokady()).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0660u);
    EXPECT_FALSE(ProbaBlokady().isEmpty());
    EXPECT_FALSE(JestTransmisja(false, true));
    EXPECT_TRUE(ProbaBlokady().isEmpty());

    const QString cel = QDir(katalog()).filePath(QStringLiteral("cel.txt"));
    QFile f(cel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nie ruszac");
    f.close();
    ASSERT_TRUE(QFile::link(cel, PlikBlokady()));
    EXPECT_TRUE(JestTransmisja(false, false));
    EXPECT_TRUE(ProbaBlokady().isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nie ruszac"));
    EXPECT_FALSE(dialogi.pokazane.empty());   // the failure was reported
    QFile::remove(PlikBlokady());
}
