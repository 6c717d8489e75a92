// gtest main for every test binary: a Qt application object (offscreen, on a screen of
// 1024 x 768, the smallest the program is made for), and the seams reset to
// deterministic doubles before each test.
#include "TestEnv.h"

#include "common/base/Lorq32.h"
#include "common/base/StrazBlokad.h"
#include "common/base/ZapisPliku.h"
#include "db/PunktPrzerwania.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryFile ekran;
    // CTest names the plain offscreen platform (whose own screen is 800 x 600): it gets the
    // screen of 1024 x 768 too.
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    if (platforma.isEmpty() || platforma == "offscreen") {
        if (ekran.open()) {
            ekran.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1024, "height": 768,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            ekran.flush();
            // A test's child process running as another user reads it too.
            ekran.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther);
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ekran.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    // Switches only test programs have: the bridge library's pauses left out, the
    // point at which a helper process ends as if killed, and the files whose writes fail
    // as on a full disk.
    klient::lorq32::pominPauzy();
    klient::db::przerwijW(qgetenv("KLIENT_PRZERWIJ_W"));
    klient::awariaZapisuW(qgetenv("KLIENT_AWARIA_ZAPISU"));
    // No watch over the locks' names, and no settling wait: a test forces both moments.
    klient::UstawUstalenieBlokadyMs(0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new klient::test::TestEnv);
    QCoreApplication* app = klient::test::utworzAplikacje(argc, argv);
    const int rc = RUN_ALL_TESTS();
    delete app;
    return rc;
}
