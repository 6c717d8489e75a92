// Creating a new database: the base tables, the opening's repairs and every migration
// step from version 0 to the current one, on an encrypted file.
#include "db/Polaczenie.h"
#include "NowaBaza.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_NowaBaza(benchmark::State& state) {
    QTemporaryDir katalog;
    int n = 0;
    for (auto _ : state) {
        klient::db::Polaczenie p;
        klient::bench::nowaBaza(p, katalog.filePath(QStringLiteral("baza%1.db").arg(++n)));
    }
}
BENCHMARK(BM_NowaBaza)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
