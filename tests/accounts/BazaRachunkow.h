#pragma once
// A database for the tests of the accounts: a fresh copy of the test program's new
// database made the shared connection, with the client's accounts, their access rows,
// booked and current operations put in by column name.
#include "DrukQString.h"
#include "BazaTestu.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariantMap>

// Texts shown as text in the failures.

namespace klient::test {

class BazaRachunkowTest : public BazaTestu {
protected:
    BazaRachunkowTest() : BazaTestu({.wiersze = WierszeStartowe::Liczniki}) {}
    void SetUp() override {
        BazaTestu::SetUp();
        QSettings(QStringLiteral("klient"), QStringLiteral("klient")).remove(QStringLiteral("Settings"));
        G().NumerOperatora = 2;
    }

    // An account open to the operators listed; `zmiany` overrides columns.
    void rachunek(const QString& numer, qint64 nrRach, const QString& identyfikator, std::initializer_list<int> operatorzy,
                  const QVariantMap& zmiany = {}) {
        QVariantMap w{{"Rachunek", numer}, {"NrRach", nrRach}, {"Identyfikator", identyfikator}, {"Waluta", "PLN"},
                      {"Aktywne", true}, {"Poufne", false}, {"Modul", "R"}, {"Czas", "10:00:00"},
                      {"Nazwa_nadawcy_1", QStringLiteral("FIRMA %1").arg(identyfikator)}, {"Nazwa_nadawcy_2", "UL. DŁUGA 5"}};
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        wstaw(QStringLiteral("Rachunki"), w);
        for (int op : operatorzy)
            wstaw(QStringLiteral("RachunkiDostepne"), {{"NrRach", nrRach}, {"Numer", op}, {"Zaznacz", false}});
    }

    // A booked operation of account `nrRach` (number `rach`); amounts in grosze.
    void operacja(qint64 nrRach, const QString& rach, const QString& data, qint64 kwotaGr, qint64 saldoGr,
                  const QVariantMap& zmiany = {}) {
        QVariantMap w{{"NrRach", nrRach}, {"Rachunek", rach}, {"Data_ksiegowania", data},
                      {"Data_waluty", data}, {"Kwota", kwotaGr * 100}, {"Saldo", saldoGr * 100}, {"Waluta", "PLN"},
                      {"Numer_dokumentu", ""}, {"Numer_zbiorowki", ""}, {"Typ_operacji", 0}};
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        wstaw(QStringLiteral("Wyciagi"), w);
    }

    // A current operation of account `rach`; amount in grosze.
    void biezaca(const QString& rach, qint64 kwotaGr, const QVariantMap& zmiany = {}) {
        QVariantMap w{{"Rachunek", rach}, {"Kwota", kwotaGr * 100}, {"Waluta", "PLN"}, {"Data", "2026-03-15"},
                      {"Data_waluty", "2026-03-15"}, {"Czas", "09:00:00"}, {"Numer_dokumentu", ""},
                      {"Numer_zbiorowki", ""}, {"Modul", "R"}};
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w.insert(it.key(), it.value());
        wstaw(QStringLiteral("Biezace"), w);
    }

    // The operator's account list, read again.
    db::Recordset& lista() {
        auto& env = db::Env();
        if (env.rsdatRachunki().otwarty()) env.rsdatRachunki().Close();
        env.datRachunki(QString::number(G().NumerOperatora));
        return env.rsdatRachunki();
    }
    // The identifiers of the rows a set shows, in its order.
    static QStringList identyfikatory(db::Recordset& r) {
        QStringList n;
        for (r.MoveFirst(); !r.Eof(); r.MoveNext()) n << r.tekst(QStringLiteral("Identyfikator"));
        return n;
    }

    // The usual client: operator 2 (no rights) and 3, five accounts.
    static constexpr const char* A = "11102010260000042270201111";
    static constexpr const char* B = "33102010260000042270203333";
    static constexpr const char* C = "44102010260000042270204444";
    static constexpr const char* D = "55102010260000042270205555";
    static constexpr const char* E = "66102010260000042270206666";
    void klient() {
        operatorZPrawami(2);
        operatorZPrawami(3);
        rachunek(QLatin1String(A), 1, QStringLiteral("FIRMA"), {2, 3},
                 {{"VAT", "22 1020 1026 0000 0422 7020 9999"}, {"Saldo", 100000}, {"Srodki", 5000000}});
        rachunek(QLatin1String(B), 2, QStringLiteral("EUR'O"), {2}, {{"Waluta", "EUR"}});
        rachunek(QLatin1String(C), 3, QStringLiteral("TAJNY"), {2}, {{"Poufne", true}});
        rachunek(QLatin1String(D), 4, QStringLiteral("STARY"), {2}, {{"Aktywne", false}});
        rachunek(QLatin1String(E), 5, QStringLiteral("OBCY"), {3});
    }
};

} // namespace klient::test
