#pragma once
// The database of a test: a fresh copy of the test program's new database at the current
// version, made the shared connection of the data environment, with the helpers every
// folder's tests use to read values and to put rows in. A fixture picks what it needs
// through its options; the folders' fixtures add their own builders on top.
#include "BazaWzorcowa.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "WstawWiersz.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"

#include <QDir>
#include <QStandardPaths>
#include <QVariantMap>

#include <initializer_list>

namespace klient::test {

struct OpcjeBazy {
    WierszeStartowe wiersze = WierszeStartowe::Brak;   // Liczniki: the counters row too
    bool folderyRobocze = false;                        // wy, we, archiwum and tmp in the test's folder
    bool dialogi = false;                               // scripted dialogs installed (in `dialogi`)
};

// The values of `zmiany` over those of `podstawa`.
inline QVariantMap z(QVariantMap podstawa, const QVariantMap& zmiany) {
    for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) podstawa.insert(it.key(), it.value());
    return podstawa;
}

// An operator row: rights 1 to 25 false unless listed.
inline QVariantMap wierszOperatora(int numer, std::initializer_list<int> prawa = {}) {
    QVariantMap w{{"Numer", numer}, {"Operator", QStringLiteral("Operator %1").arg(numer)}};
    for (int i = 1; i <= 25; ++i) w.insert(QStringLiteral("Prawo%1").arg(i), false);
    for (int i : prawa) w.insert(QStringLiteral("Prawo%1").arg(i), true);
    return w;
}

class BazaTestu : public KlientTest {
protected:
    explicit BazaTestu(OpcjeBazy opcje = {}) : opcje_(opcje) {}

    void SetUp() override {
        KlientTest::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        ASSERT_TRUE(kopiaWzorcaBazy(plik, kluczTestowy(), opcje_.wiersze));
        db::Env().ustawBaze(plik, kluczTestowy());
        if (opcje_.folderyRobocze)
            for (const char* k : {"wy", "we", "archiwum", "tmp"}) QDir(katalog()).mkpath(QLatin1String(k));
        if (opcje_.dialogi) dialogi = &zainstalujDialogi();
    }
    void TearDown() override {
        db::Env().reset();
        KlientTest::TearDown();
    }

    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    QVariant wartosc(const QString& sql, const QVariantList& p = {}) { return baza().wartosc(sql, p); }
    qint64 liczba(const QString& sql, const QVariantList& p = {}) { return wartosc(sql, p).toLongLong(); }
    QString tekst(const QString& sql, const QVariantList& p = {}) { return wartosc(sql, p).toString(); }
    void sql(const QString& s, const QVariantList& p = {}) { baza().wykonaj(s, p); }
    // A row by column name; required columns not given are filled by their type.
    void wstaw(const QString& tabela, const QVariantMap& w) { WstawWiersz(baza(), tabela, w); }
    // Operator `numer` with exactly these rights (its earlier row replaced: numbers are unique).
    void operatorZPrawami(int numer, std::initializer_list<int> prawa = {}) {
        sql(QStringLiteral("DELETE FROM Hasla WHERE Numer = ?"), {numer});
        wstaw(QStringLiteral("Hasla"), wierszOperatora(numer, prawa));
    }

    ScriptedDialogs* dialogi = nullptr;

private:
    OpcjeBazy opcje_;
};

} // namespace klient::test
