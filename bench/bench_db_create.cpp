// Creating a new database: the base tables, the opening's repairs and every migration
// step from version 0 to the current one, on an encrypted file.
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/ZalozBaze.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_NowaBaza(benchmark::State& state) {
    QTemporaryDir katalog;
    int n = 0;
    for (auto _ : state) {
        klient::db::Polaczenie p;
        p.otworz(katalog.filePath(QStringLiteral("baza%1.db").arg(++n)), "klucz", true);
        klient::db::ZalozBaze(p);
        klient::db::NaprawBaze(p);
        benchmark::DoNotOptimize(klient::db::AktualizujWersje(p, {}));
    }
}
BENCHMARK(BM_NowaBaza)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
