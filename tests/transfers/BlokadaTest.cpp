// The transmission lock between terminals: a second process (this test program started
// again in a helper role) cannot take the lock while this one holds it, and takes it once
// it is released or its holder has ended.
#include "transfers/Blokada.h"

#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

const char* Rola = "KLIENT_BLOKADA_ROLA";
const char* Katalog = "KLIENT_BLOKADA_KATALOG";

// Starts this program as another terminal on the same program directory.
QProcess* drugiTerminal(const QString& katalog, const char* rola) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
    env.insert(QString::fromLatin1(Katalog), katalog);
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
    G().KatalogProgramu = qEnvironmentVariable(Katalog);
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
