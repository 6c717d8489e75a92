// The desktop's opener as the program starts it: a file counts as opened only when the
// opener found a program for it; a missing opener opens nothing either. The opener here
// is a script on PATH that answers as xdg-open does.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Processes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class ProcesyTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        installProcesses(nullptr);
        sciezka_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(programy_.path()) + ":/usr/bin:/bin");
        plik_ = QDir(katalog()).filePath(QStringLiteral("Potw1.pdf"));
        QFile f(plik_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override {
        qputenv("PATH", sciezka_);
        KlientTest::TearDown();
    }
    // xdg-open that records what it was given and ends with `kod`.
    void opener(int kod) {
        const QString s = QDir(programy_.path()).filePath(QStringLiteral("xdg-open"));
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" > \"%1\"\nexit %2\n").arg(dane(), QString::number(kod)).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString dane() const { return QDir(programy_.path()).filePath(QStringLiteral("dane")); }
    QByteArray sciezka_;
    QTemporaryDir programy_;
    QString plik_;
};

TEST_F(ProcesyTest, AFileIsOpenOnlyWhenTheOpenerFoundAProgram) {
    ScriptedDialogs& d = zainstalujDialogi();
    // No opener at all, then one that finds no program: both said, with the file's place.
    for (int kod : {-1, 3}) {
        if (kod >= 0) opener(kod);
        d.pokazane.clear();
        EXPECT_FALSE(OtworzPlikLubPowiedz(plik_)) << kod;
        ASSERT_EQ(d.pokazane.size(), 1u) << kod;
        EXPECT_TRUE(d.teksty().front().endsWith(QStringLiteral("Plik jest tutaj:\r\n") + plik_)) << kod;
    }
    opener(0);
    d.pokazane.clear();
    EXPECT_TRUE(OtworzPlikLubPowiedz(plik_));
    EXPECT_TRUE(d.pokazane.empty());
    QFile f(dane());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QStringLiteral("file://%1").arg(plik_).toUtf8());
}

} // namespace
