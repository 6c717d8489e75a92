#pragma once
// Fixture of the tests of the opening, the copies and the reduction: separate program
// and database folders under the test's folder, a database opened through OtworzBaze
// as the shared connection, journal lines and messages collected.
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/OtworzBaze.h"
#include "BazaWzorcowa.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace klient::test {

class BazaOtwarta : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        okna = &zainstalujDialogi();
        G().KatalogProgramu = QDir(katalog()).filePath(QStringLiteral("program"));
        G().KatalogBazy = QDir(katalog()).filePath(QStringLiteral("baza"));
        G().KatalogKopii = G().KatalogProgramu;
        QDir().mkpath(G().KatalogProgramu);
        QDir().mkpath(G().KatalogBazy);
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }
    // A new database at the current version (a copy of the test program's one, with
    // the installation's key), opened by OtworzBaze as the shared connection.
    void otworzNowa() {
        ASSERT_TRUE(kopiaWzorcaBazy(db::SciezkaBazy(), db::KluczBazy()));
        ASSERT_EQ(db::OtworzBaze(zapisz()), db::WynikOtwarcia::Gotowa);
        okna->pokazane.clear();
        dziennik.clear();
    }
    db::DoDziennikaFn zapisz() {
        return [this](const QString& t) { dziennik << t; };
    }
    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    qint64 liczba(const QString& sql) { return baza().wartosc(sql).toLongLong(); }
    QStringList teksty() const { return okna->teksty(); }

    ScriptedDialogs* okna = nullptr;
    QStringList dziennik;
};

} // namespace klient::test
