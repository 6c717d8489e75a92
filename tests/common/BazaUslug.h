#pragma once
// A database for the tests of the shared services: a copy of the test program's new
// database at the current version in the test's directory, made the shared connection.
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "BazaWzorcowa.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QString>

namespace klient::test {

class BazaUslugTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        ASSERT_TRUE(kopiaWzorcaBazy(plik));
        db::Env().ustawBaze(plik, kluczTestowy());
        dialogi = &zainstalujDialogi();
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }
    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    qint64 liczba(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p).toLongLong(); }
    QString tekst(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p).toString(); }
    void sql(const QString& s, const QVariantList& p = {}) { baza().wykonaj(s, p); }

    ScriptedDialogs* dialogi = nullptr;

};

} // namespace klient::test
