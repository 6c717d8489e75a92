#pragma once
// A database for the tests of the shared services: a new database with the full
// schema (base tables and every migration step), made once per test binary and
// copied for each test into its directory, then made the shared connection.
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/ZalozBaze.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace klient::test {

class BazaUslugTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        ASSERT_TRUE(QFile::copy(wzorzec(), plik));
        db::Env().ustawBaze(plik, klucz());
        dialogi = &zainstalujDialogi();
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }
    static QByteArray klucz() { return QByteArrayLiteral("test"); }
    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    qint64 liczba(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p).toLongLong(); }
    QString tekst(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p).toString(); }
    void sql(const QString& s, const QVariantList& p = {}) { baza().wykonaj(s, p); }

    ScriptedDialogs* dialogi = nullptr;

private:
    static QString wzorzec() {
        static QTemporaryDir katalogWzorca;
        static const QString plik = [] {
            const QString p = katalogWzorca.path() + QStringLiteral("/wzorzec.mdb");
            db::Polaczenie b;
            b.otworz(p, klucz(), true);
            db::ZalozBaze(b);
            db::NaprawBaze(b);
            db::AktualizujWersje(b, [](const QString&) {});
            return p;
        }();
        return plik;
    }
};

} // namespace klient::test
