// gtest main for every test binary: a Qt application object (offscreen), and the
// seams reset to deterministic doubles before each test.
#include "TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new klient::test::TestEnv);
    QCoreApplication* app = klient::test::utworzAplikacje(argc, argv);
    const int rc = RUN_ALL_TESTS();
    delete app;
    return rc;
}
