#pragma once
// The accounts' test database with the settings of the text printouts, a recording
// printer and scripted dialogs; account A is the current row of rsdatRachunki.
#include "../accounts/BazaRachunkow.h"

#include "ScriptedDialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

namespace klient::test {

class BazaWydrukowTest : public BazaRachunkowTest {
protected:
    void SetUp() override {
        BazaRachunkowTest::SetUp();
        klient();
        Globalne& g = G();
        g.DomyslnyFont = QStringLiteral("Lucida Console");
        g.WielkoscFontu = 8;
        g.NazwaBanku1 = QStringLiteral("BANK SPÓŁDZIELCZY");
        g.NazwaBanku2 = QStringLiteral("W GRÓJCU");
        g.NazwaBanku3 = QStringLiteral("UL. BANKOWA 1");
        g.TekstBFGTak = QStringLiteral("Środki objęte gwarancją BFG");
        g.TekstBFGNie = QStringLiteral("Środki nie są objęte gwarancją BFG");
        dialogi = &zainstalujDialogi();
        drukarka = &zainstalujDrukarkeRejestrujaca();
        lista();
        db::Env().rsdatRachunki().Find(QStringLiteral("NrRach = ?"), {1});
    }
    void TearDown() override {
        installDrukarka(nullptr);
        BazaRachunkowTest::TearDown();
    }

    // A booked operation of account A with statement number `numer`; amounts in grosze.
    void op(const QString& data, int numer, qint64 kwotaGr, qint64 saldoGr, const QVariantMap& zmiany = {}) {
        QVariantMap w{{"Numer_wyc", numer}};
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        operacja(1, QLatin1String(A), data, kwotaGr, saldoGr, w);
    }
    // The history of account A over the window's usual range.
    db::Recordset& historia(const QString& od = QStringLiteral("2025-01-01"), const QString& do_ = QStringLiteral("2026-03-15")) {
        auto& env = db::Env();
        if (env.rsdatWyciagi().otwarty()) env.rsdatWyciagi().Close();
        env.datWyciagi(1, od, do_);
        return env.rsdatWyciagi();
    }
    db::Recordset& rachunki() { return db::Env().rsdatRachunki(); }

    static QString sp(int n) { return QString(n, QLatin1Char(' ')); }

    DrukarkaRejestrujaca* drukarka = nullptr;
};

} // namespace klient::test
