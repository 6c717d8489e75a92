// The history of an account of 1,000,000 booked operations: opening its result set and
// grid model at 10k, 100k and 1M rows against a loop that keeps the same rows in memory,
// and applying a filter (debits only) and computing the period sums against a bare
// sqlite3_step loop over the same rows in the same iteration.
//
// Counters:
//   stosunek            opening: its time / the copying loop's (lower is better);
//                       filter and sums: the bare loop's time / the operation's (higher is better)
//   pamiec_do_surowych  bytes the result set holds / raw row data (goal: <= 2)
//   us_na_wiersz        opening: microseconds a row (flat from 10k to 1M when linear)
//   us_cpu_na_wiersz    opening: CPU microseconds a row (the wall time less the waits for
//                       the core and the disk)
//   strony_na_1000      opening: page faults for 1,000 rows (the first touch of memory
//                       fresh from the system, dear on a virtual machine)
#include "accounts/FiltrHistorii.h"
#include "accounts/SumyOkresu.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "NowaBaza.h"
#include "Porownanie.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <random>
#include <vector>

using namespace klient;
using namespace klient::db;

namespace {

constexpr int kWierszy = 1000000;
const QString kZapytanie =
    QStringLiteral("SELECT Wyciagi.* FROM Wyciagi WHERE (NrRach = 1 AND data_ksiegowania >= '2000-01-01' AND "
                   "data_ksiegowania <= '2030-12-31') ORDER BY Data_ksiegowania, Numer");
using Zegar = std::chrono::steady_clock;

struct Baza {
    QTemporaryDir katalog;
    Polaczenie db;
    Baza() {
        klient::bench::nowaBaza(db, katalog.path() + QStringLiteral("/bench.db"));
        db.BeginTrans();
        Zapytanie ins = db.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, "
            "Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Tytul_1, Rachunek_nadawcy, Rachunek_odbiorcy, Data_ksiegowania, "
            "Data_waluty, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, Typ_operacji, Numer_wyc) "
            "VALUES (1, '11102010260000042270201111', ?, 'PLN', ?, 0, 0, 0, 'PRZEDSIĘBIORSTWO HANDLOWE', "
            "'SPÓŁKA Z O.O.', ?, '11102010260000042270201111', '77102010260000042270207777', ?, ?, 1, 'D', '1', 0, ?)"));
        std::mt19937 los(7);
        qint64 saldo = 0;
        const QDate start(2000, 1, 1);
        for (int w = 0; w < kWierszy; ++w) {
            const qint64 kwota = (static_cast<qint64>(los() % 200000) - 100000) * 100;
            saldo += kwota;
            const QString data = start.addDays(w / 100).toString(Qt::ISODate);
            ins.reset();
            ins.bindAll({kwota, saldo, QStringLiteral("FAKTURA %1 ZA USŁUGI").arg(w), data, data, w / 100});
            ins.krok();
        }
        db.CommitTrans();
    }
};

Baza& baza() {
    static Baza b;
    return b;
}

// The bare loop: every column of every row read once; answers the raw bytes.
double surowaPetla(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(baza().db.uchwyt(), sql.toUtf8().constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    double bajty = 0;
    qint64 suma = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: suma += sqlite3_column_int64(st, c); bajty += 8; break;
            case SQLITE_FLOAT: bajty += 8; break;
            case SQLITE_TEXT: bajty += sqlite3_column_bytes(st, c); suma += sqlite3_column_text(st, c)[0]; break;
            default: break;
            }
        }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(suma);
    return bajty;
}

double sekundy(Zegar::time_point a, Zegar::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Page faults and CPU seconds of the process so far.
struct Zuzycie {
    long strony;
    double cpu;
};
Zuzycie zuzycie() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return {r.ru_minflt + r.ru_majflt, static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                                           1e-6 * static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec)};
}

// The rows of the history held in memory in the plainest way: every value of every row
// appended to one growing buffer (integers and reals as 8 bytes, texts as their bytes with a
// length), with each row's start. Answers the rows kept and a check sum of the amounts and
// the titles' lengths, compared with the result set's.
struct KopiaWierszy {
    std::vector<char> bajty;
    std::vector<std::size_t> poczatki;
    qint64 sumaKwot = 0;
    qint64 dlugosciTytulow = 0;
};

KopiaWierszy kopiujWiersze(const QString& sql) {
    KopiaWierszy k;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(baza().db.uchwyt(), sql.toUtf8().constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    int kKwota = -1, kTytul = -1;
    for (int c = 0; c < n; ++c) {
        if (qstrcmp(sqlite3_column_name(st, c), "Kwota") == 0) kKwota = c;
        if (qstrcmp(sqlite3_column_name(st, c), "Tytul_1") == 0) kTytul = c;
    }
    auto dopisz = [&k](const void* p, std::size_t ile) {
        const char* b = static_cast<const char*>(p);
        k.bajty.insert(k.bajty.end(), b, b + ile);
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        k.poczatki.push_back(k.bajty.size());
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: { const qint64 v = sqlite3_column_int64(st, c); dopisz(&v, 8); break; }
            case SQLITE_FLOAT: { const double v = sqlite3_column_double(st, c); dopisz(&v, 8); break; }
            case SQLITE_TEXT: {
                const auto* t = sqlite3_column_text(st, c);
                const int d = sqlite3_column_bytes(st, c);
                dopisz(&d, 4);
                dopisz(t, static_cast<std::size_t>(d));
                if (c == kTytul) k.dlugosciTytulow += d;
                break;
            }
            default: break;
            }
            if (c == kKwota) k.sumaKwot += sqlite3_column_int64(st, c);
        }
    }
    sqlite3_finalize(st);
    return k;
}

// Opening the history of 10,000, 100,000 and 1,000,000 operations (its first rows in its
// order) against holding the same rows in memory in the plainest way; before the ratio is
// printed the rows kept by both are compared (their number, the sum of the amounts and the
// titles' lengths).
//   stosunek   time of the opening / time of the copying loop (lower is better)
void BM_OtwarcieHistorii(benchmark::State& state) {
    const QString sql = kZapytanie + QStringLiteral(" LIMIT %1").arg(state.range(0));
    std::vector<double> otwarcia, kopie, strony, cpu;
    double pamiec = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Zegar::now();
        const KopiaWierszy kopia = kopiujWiersze(sql);
        const Zuzycie z0 = zuzycie();
        const auto t1 = Zegar::now();
        Recordset rs(QStringLiteral("rsdatWyciagi"));
        rs.Open(baza().db, sql, {}, true);
        rs.setFilter(rachunki::FiltrWszystkich);
        RecordsetModel model(rs);
        rs.MoveLast();
        benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, 2)));
        const auto t2 = Zegar::now();
        const Zuzycie z1 = zuzycie();
        strony.push_back(static_cast<double>(z1.strony - z0.strony));
        cpu.push_back(z1.cpu - z0.cpu);
        state.SetIterationTime(sekundy(t1, t2));
        kopie.push_back(sekundy(t0, t1));
        otwarcia.push_back(sekundy(t1, t2));
        const double surowe = surowaPetla(sql);
        pamiec += static_cast<double>(rs.zajetaPamiec()) / surowe;
        ++n;
        // The same rows kept by both.
        qint64 kwoty = 0, tytuly = 0;
        const int kKwota = rs.indeksPola(QStringLiteral("Kwota")), kTytul = rs.indeksPola(QStringLiteral("Tytul_1"));
        for (int w = 0; w < rs.RecordCount(); ++w) {
            kwoty += rs.wartoscWiersza(w, kKwota).toLongLong();
            tytuly += rs.wartoscWiersza(w, kTytul).toString().toUtf8().size();
        }
        if (static_cast<std::size_t>(rs.RecordCount()) != kopia.poczatki.size() || kwoty != kopia.sumaKwot ||
            tytuly != kopia.dlugosciTytulow) {
            state.SkipWithError("inne wiersze niż w kopii");
            break;
        }
    }
    state.counters["stosunek"] = bench::mediana(otwarcia) / bench::mediana(kopie);
    state.counters["pamiec_do_surowych"] = pamiec / n;
    state.counters["us_na_wiersz"] = bench::mediana(otwarcia) * 1e6 / static_cast<double>(state.range(0));
    state.counters["us_cpu_na_wiersz"] = bench::mediana(cpu) * 1e6 / static_cast<double>(state.range(0));
    state.counters["strony_na_1000"] = bench::mediana(strony) * 1000 / static_cast<double>(state.range(0));
}
BENCHMARK(BM_OtwarcieHistorii)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiltrISumy(benchmark::State& state) {
    Recordset rs(QStringLiteral("rsdatWyciagi"));
    rs.Open(baza().db, kZapytanie, {}, true);
    const QString bezFiltra = kZapytanie;
    QString tylkoWn = kZapytanie;
    tylkoWn.replace(QStringLiteral("ORDER BY"), QStringLiteral("AND Kwota < 0 ORDER BY"));
    const QString sumy = QStringLiteral(
        "SELECT SUM(CASE WHEN Kwota > 0 THEN Kwota ELSE 0 END), SUM(CASE WHEN Kwota <= 0 THEN -Kwota ELSE 0 END), "
        "COUNT(*) FROM Wyciagi WHERE NrRach = 1 AND Kwota < 0 AND Data_ksiegowania >= '2001-01-01' AND "
        "Data_ksiegowania <= '2020-12-31'");
    double filtr = 0, suma = 0;
    int n = 0;
    for (auto _ : state) {
        rs.clearFilter();
        rachunki::FiltrOkna okno(rs, QStringLiteral("11102010260000042270201111"));
        const auto t0 = Zegar::now();
        surowaPetla(tylkoWn);
        const auto t1 = Zegar::now();
        okno.UstawFiltr(rachunki::FiltrWN, false);
        const auto t2 = Zegar::now();
        surowaPetla(sumy);
        const auto t3 = Zegar::now();
        benchmark::DoNotOptimize(rachunki::SumujOkres(rs, QDate(2001, 1, 1), QDate(2020, 12, 31)));
        const auto t4 = Zegar::now();
        state.SetIterationTime(sekundy(t1, t2) + sekundy(t3, t4));
        filtr += sekundy(t0, t1) / sekundy(t1, t2);
        suma += sekundy(t2, t3) / sekundy(t3, t4);
        ++n;
    }
    state.counters["stosunek_filtru"] = filtr / n;
    state.counters["stosunek_sum"] = suma / n;
}
BENCHMARK(BM_FiltrISumy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    baza();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
