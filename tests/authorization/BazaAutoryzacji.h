#pragma once
// Fixture of the authorization tests over the transfers' test database: scripted dialogs,
// a client number, and short helpers for SQL.
#include "../transfers/BazaPrzelewow.h"
#include "ScriptedDialogs.h"
#include "common/base/Bledy.h"

namespace klient::test {

class BazaAutoryzacjiTest : public BazaPrzelewowTest {
protected:
    void SetUp() override {
        BazaPrzelewowTest::SetUp();
        dialogi = &zainstalujDialogi();
        G().NumerKlienta = 13;
        G().NumerOperatora = 1;
    }
    void sql(const QString& s, const QVariantList& p = {}) { baza().wykonaj(s, p); }
    qint64 liczba(const QString& s, const QVariantList& p = {}) { return wartosc(s, p).toLongLong(); }
    ScriptedDialogs* dialogi = nullptr;
};

} // namespace klient::test
