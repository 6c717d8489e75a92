#include "TestEnv.h"

#include "ScriptedDialogs.h"
#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "common/base/Random.h"
#include "common/formy/ZachowanieOkien.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace klient::test {

void resetSeams() {
    resetGlobalne();
    // Password hashes stay verifiable at any count; a low one keeps tests fast.
    G().IteracjeHasla = 1000;
    installClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30))));
    installHost(std::make_unique<FixedHost>(QStringLiteral("STANOWISKO1"), QStringLiteral("192.0.2.10"), QStringLiteral("tester")));
    installRandom(std::make_unique<SeededRandom>(12345));
    zainstalujDialogi();
}

void TestEnv::SetUp() { resetSeams(); }

void KlientTest::SetUp() {
    resetSeams();
    ASSERT_TRUE(dir_.isValid());
    G().KatalogProgramu = dir_.path();
    G().KatalogBazy = dir_.path();
}

void KlientTest::TearDown() { resetSeams(); }

void ustawZegar(const QDateTime& t) { installClock(std::make_unique<FixedClock>(t)); }

QCoreApplication* utworzAplikacje(int& argc, char** argv) {
    auto* app = new QApplication(argc, argv);
    // The user's settings (remembered choices, window placement) go to a folder of this
    // process: test programs run side by side and would otherwise share one file.
    static QTemporaryDir ustawienia;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ustawienia.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ustawienia.path());
    formy::zainstalujZachowanieOkien();
    return app;
}

} // namespace klient::test
