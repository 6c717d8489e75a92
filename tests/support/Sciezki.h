#pragma once
// Where a test program finds the build tree and the tests' fixture files. Both are found
// from the program's own place at run time, so nothing compiled depends on the clone's folder.
#include <QString>

namespace klient::test {

// The build tree's root: the nearest folder above the program that holds CMakeCache.txt.
QString katalogBudowy();

// A file of tests/fixtures, by its path below that folder ("shell/naglowek").
QString plikFixture(const QString& sciezka);

// The bridge library the build made.
QString sciezkaLorq32();

} // namespace klient::test
