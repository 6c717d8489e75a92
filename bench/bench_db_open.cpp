// Opening an existing database of 1,000,000 booked operations at start: the key, the
// repairs, the version check and the shared connection, as the start-up does it.
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/OtworzBaze.h"
#include "db/Polaczenie.h"
#include "db/ZalozBaze.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Wierszy = 1000000;

// One database, made once for the whole run.
const QTemporaryDir& katalogBazy() {
    static QTemporaryDir katalog;
    static bool gotowa = false;
    if (!gotowa) {
        klient::G().KatalogProgramu = katalog.path();
        klient::G().KatalogBazy = katalog.path();
        klient::db::Polaczenie p;
        p.otworz(klient::db::SciezkaBazy(), klient::db::KluczBazy(), true);
        klient::db::ZalozBaze(p);
        klient::db::NaprawBaze(p);
        klient::db::AktualizujWersje(p, {});
        p.BeginTrans();
        auto z = p.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, Data_ksiegowania,"
            " Data_waluty, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, Typ_operacji, NrRach, Tytul_1)"
            " VALUES (?, ?, 'PLN', ?, 0, 0, 0, ?, ?, 1, ?, '', 1, ?, ?)"));
        const QDate poczatek(2020, 1, 1);
        for (int i = 0; i < Wierszy; ++i) {
            const QString data = poczatek.addDays(i / 500).toString(QStringLiteral("yyyy-MM-dd"));
            z.reset();
            z.bindAll({QStringLiteral("12345678901234567890123456"), qint64(i % 977) * 10000 - 4000000,
                       qint64(i) * 100, data, data, QString::number(i % 10000), i % 20 + 1,
                       QStringLiteral("Zapłata za fakturę nr %1").arg(i)});
            while (z.krok()) {}
        }
        p.CommitTrans();
        gotowa = true;
    }
    return katalog;
}

void BM_OtwarcieBazyMilionaOperacji(benchmark::State& state) {
    katalogBazy();
    for (auto _ : state) {
        klient::db::Env().reset();
        benchmark::DoNotOptimize(klient::db::OtworzBaze({}));
    }
    klient::db::Env().reset();
    state.counters["wierszy"] = Wierszy;
}
BENCHMARK(BM_OtwarcieBazyMilionaOperacji)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
