#pragma once
// A small database for the tests of the shared services: a fresh encrypted file in
// the test's directory, made the shared connection of the data environment.
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "TestEnv.h"

#include <QString>

namespace klient::test {

class BazaUslugTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        {
            db::Polaczenie p;
            p.otworz(plik, klucz(), true);
            p.wykonaj(QString::fromUtf8(TabeleTestowe));
        }
        db::Env().ustawBaze(plik, klucz());
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }
    static QByteArray klucz() { return QByteArrayLiteral("test"); }
    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    qint64 liczba(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p).toLongLong(); }
    QString tekst(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p).toString(); }

    // The tables the services work on, in the declared types of the schema.
    static constexpr const char* TabeleTestowe = R"(
CREATE TABLE Parametry (Parametr TEXT(30) COLLATE PL NOT NULL, WARTOSC CHAR(255) COLLATE PL);
CREATE TABLE Modemy (Nazwa TEXT(50) COLLATE PL, Inicjacja TEXT(80) COLLATE PL, Hangup TEXT(20) COLLATE PL,
  Port TEXT(5) COLLATE PL, Szybkosc TEXT(6) COLLATE PL, Tonowe TEXT(1) COLLATE PL, Numer INTEGER, Telefon INTEGER);
CREATE TABLE Dziennik (Data DATETIME NOT NULL, Czas TEXT(8) COLLATE PL NOT NULL, Operator INTEGER NOT NULL,
  Tresc CHAR(80) COLLATE PL, Lp INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT(15) COLLATE PL,
  Komputer TEXT(30) COLLATE PL, Mac CHAR(20) COLLATE PL, Mac2 TEXT(30) COLLATE PL);
)";
};

} // namespace klient::test
