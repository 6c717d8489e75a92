#pragma once
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace klient::test {

// Resets program-wide values and installs the fixed clock, host and seeded random.
class TestEnv : public ::testing::Environment {
public:
    void SetUp() override;
};

// Fixture base: fresh program-wide values, scripted dialogs, fixed clock
// (2026-03-15 10:20:30), fixed host, seeded random, and a temporary program
// directory in KatalogProgramu and KatalogBazy.
class KlientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString katalog() const { return dir_.path(); }
    QTemporaryDir dir_;
};

// The application object of every test binary (a QApplication, so forms can be tested).
QCoreApplication* utworzAplikacje(int& argc, char** argv);

void ustawZegar(const QDateTime& t);

} // namespace klient::test
