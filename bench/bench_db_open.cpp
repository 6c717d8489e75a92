// Opening an existing database of 1,000,000 booked operations at start: the key, the
// repairs, the version check and the shared connection, as the start-up does it; against
// a bare open with the key and one read of the schema.
//
// The first start of the day is that opening and the daily copy; it is measured against
// `cp` of the same file followed by fsync of the copy, in the same iteration
// (counter stosunek_do_cp, the median over the iterations; goal <= 2). The daily copy
// alone is measured the same way, made by the system (argument 0) and, as where the file
// system refuses that, read through the engine (argument 1).
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Kopie.h"
#include "db/KopiaSystemowa.h"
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
#include <cerrno>
#include <chrono>
#include <functional>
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

// `cp` of the database over `cel`, then fsync of the copy.
void cpIFsync(const QString& cel) {
    QProcess::execute(QStringLiteral("cp"), {klient::db::SciezkaBazy(), cel});
    const int fd = ::open(QFile::encodeName(cel).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

// Each iteration: the database last changed yesterday, `praca` timed (the iteration's
// time), then `cp` of the database with fsync; the median of their ratios is the counter
// stosunek_do_cp. `cp` replaces the copy of the iteration before, as the daily copy replaces
// the slot's: freeing the old file's blocks is in both.
void wobecCp(benchmark::State& state, const std::function<void()>& praca) {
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
        klient::G().NumerKopii = 1;
        const auto t0 = std::chrono::steady_clock::now();
        praca();
        const double czas = sekundy(t0);
        const auto t1 = std::chrono::steady_clock::now();
        cpIFsync(cel);
        const double cp = sekundy(t1);
        state.SetIterationTime(czas);
        stosunki.push_back(czas / cp);
    }
    klient::db::Env().reset();
    std::sort(stosunki.begin(), stosunki.end());
    state.counters["stosunek_do_cp"] = stosunki[stosunki.size() / 2];
    state.counters["MB"] = static_cast<double>(QFile(klient::db::SciezkaBazy()).size()) / 1e6;
}

void kopiaDzienna() {
    klient::db::KopiaBazy([](const QString&, const QString& w, bool) { return w; });
}

void BM_PierwszyStartDniaWobecCp(benchmark::State& state) {
    wobecCp(state, [] {
        klient::db::Env().reset();
        klient::db::OtworzBaze({});
        klient::db::Env().zamknij();
        kopiaDzienna();
    });
}
BENCHMARK(BM_PierwszyStartDniaWobecCp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_KopiaDziennaWobecCp(benchmark::State& state) {
    if (state.range(0) == 1)
        klient::db::ustawKopiowanieSystemowe([](int, off_t*, int, off_t*, size_t) -> ssize_t {
            errno = EXDEV;
            return -1;
        });
    katalogBazy();
    klient::db::Env().reset();
    klient::db::OtworzBaze({});
    wobecCp(state, kopiaDzienna);
    klient::db::ustawKopiowanieSystemowe(nullptr);
}
BENCHMARK(BM_KopiaDziennaWobecCp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace

BENCHMARK_MAIN();
