// Opening an existing database of 1,000,000 booked operations at start: the key, the
// repairs, the version check and the shared connection, as the start-up does it; against
// a bare open with the key and one read of the schema.
//
// The first start of the day is that opening and the daily copy; it is measured against
// `cp` of the same file followed by fsync of the copy, in the same iteration
// (counter stosunek_do_cp, the median over the iterations; goal <= 2).
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Kopie.h"
#include "db/OtworzBaze.h"
#include "db/Polaczenie.h"
#include "NowaBaza.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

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
        klient::bench::nowaBaza(p, klient::db::SciezkaBazy(), klient::db::KluczBazy());
        p.BeginTrans();
        auto z = p.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, Data_ksiegowania,"
            " Data_waluty, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, Typ_operacji, NrRach, Tytul_1)"
            " VALUES (?, ?, 'PLN', ?, 0, 0, 0, ?, ?, 1, ?, '', 1, ?, ?)"));
        const QDate poczatek(2020, 1, 1);
        for (int i = 0; i < Wierszy; ++i) {
            const QString data = klient::DataISO(poczatek.addDays(i / 500));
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
BENCHMARK(BM_OtwarcieBazyMilionaOperacji)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same file opened bare: the key, and one read of the schema.
void BM_GoleOtwarcieZKluczem(benchmark::State& state) {
    katalogBazy();
    for (auto _ : state) {
        klient::db::Polaczenie p;
        p.otworz(klient::db::SciezkaBazy(), klient::db::KluczBazy());
        benchmark::DoNotOptimize(p.wartosc(QStringLiteral("SELECT count(*) FROM sqlite_master")));
    }
}
BENCHMARK(BM_GoleOtwarcieZKluczem)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

double sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

// `cp` of the database to `cel`, then fsync of the copy.
void cpIFsync(const QString& cel) {
    QProcess::execute(QStringLiteral("cp"), {klient::db::SciezkaBazy(), cel});
    const int fd = ::open(QFile::encodeName(cel).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

void BM_PierwszyStartDniaWobecCp(benchmark::State& state) {
    const auto& katalog = katalogBazy();
    klient::G().KatalogKopii = katalog.path();
    const QString cel = QDir(katalog.path()).filePath(QStringLiteral("cp.mdb"));
    std::vector<double> stosunki;
    for (auto _ : state) {
        {
            QFile f(klient::db::SciezkaBazy());
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        }
        klient::db::Env().reset();
        klient::G().NumerKopii = 1;
        const auto t0 = std::chrono::steady_clock::now();
        klient::db::OtworzBaze({});
        klient::db::Env().zamknij();
        klient::db::KopiaBazy([](const QString&, const QString& w, bool) { return w; });
        const double start = sekundy(t0);
        QFile::remove(cel);
        const auto t1 = std::chrono::steady_clock::now();
        cpIFsync(cel);
        const double cp = sekundy(t1);
        state.SetIterationTime(start);
        stosunki.push_back(start / cp);
    }
    klient::db::Env().reset();
    std::sort(stosunki.begin(), stosunki.end());
    state.counters["stosunek_do_cp"] = stosunki[stosunki.size() / 2];
    state.counters["MB"] = static_cast<double>(QFile(klient::db::SciezkaBazy()).size()) / 1e6;
}
BENCHMARK(BM_PierwszyStartDniaWobecCp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
