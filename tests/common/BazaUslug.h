#pragma once
// A database for the tests of the shared services: a copy of the test program's new
// database at the current version in the test's directory, made the shared connection.
#include "BazaTestu.h"

namespace klient::test {

class BazaUslugTest : public BazaTestu {
protected:
    BazaUslugTest() : BazaTestu({.dialogi = true}) {}
};

} // namespace klient::test
