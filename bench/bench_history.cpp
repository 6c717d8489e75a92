// The history of an account of 1,000,000 booked operations: opening its result set and
// grid model, applying a filter (debits only) and computing the period sums, each
// against a bare sqlite3_step loop over the same rows in the same iteration.
//
// Counters:
//   stosunek            time of the bare loop / time of the operation (higher is better)
//   pamiec_do_surowych  bytes the result set holds / raw row data (goal: <= 2)
#include "accounts/FiltrHistorii.h"
#include "accounts/SumyOkresu.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "NowaBaza.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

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

void BM_OtwarcieHistorii(benchmark::State& state) {
    double stosunek = 0, pamiec = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Zegar::now();
        const double surowe = surowaPetla(kZapytanie);
        const auto t1 = Zegar::now();
        Recordset rs(QStringLiteral("rsdatWyciagi"));
        rs.Open(baza().db, kZapytanie, {}, true);
        rs.setFilter(rachunki::FiltrWszystkich);
        RecordsetModel model(rs);
        rs.MoveLast();
        benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, 2)));
        const auto t2 = Zegar::now();
        state.SetIterationTime(sekundy(t1, t2));
        stosunek += sekundy(t0, t1) / sekundy(t1, t2);
        pamiec += static_cast<double>(rs.zajetaPamiec()) / surowe;
        ++n;
    }
    state.counters["stosunek"] = stosunek / n;
    state.counters["pamiec_do_surowych"] = pamiec / n;
}
BENCHMARK(BM_OtwarcieHistorii)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
