// Importing a bank directory of 30,000 lines (banki.txt) into an empty table Banki,
// against a bare prepared INSERT loop of the same rows (already cut from the lines) in
// one transaction; and the same file again over the full directory, where every line
// finds its bank unchanged.
//
// Counters:
//   items_per_second    lines per second
//   stosunek_szybkosci  lines per second of the import / rows per second of the bare loop
#include "banktables/Importery.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "NowaBaza.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace klient;

namespace {

constexpr int kLinii = 30000;

struct Wiersz {
    QString numer, nazwa;
    int regula;
};

struct Baza {
    QTemporaryDir katalog;
    db::Polaczenie db;
    QString plik;
    std::vector<Wiersz> wiersze;

    Baza() {
        bench::nowaBaza(db, katalog.path() + QStringLiteral("/bench.mdb"));
        QByteArray tresc;
        for (int i = 0; i < kLinii; ++i) {
            Wiersz w{QString::number(10000000 + i * 7), QStringLiteral("Bank Spółdzielczy w Łodzi O/%1").arg(i), i % 3};
            tresc += doWin1250(w.numer + QStringLiteral(" ") + w.nazwa + QStringLiteral(",xx%1yy\r\n").arg(w.regula));
            wiersze.push_back(w);
        }
        plik = katalog.path() + QStringLiteral("/banki.txt");
        QFile f(plik);
        f.open(QIODevice::WriteOnly);
        f.write(tresc);
    }
};

Baza& baza() {
    static Baza b;
    return b;
}

// Seconds the bare loop takes for the rows, into an empty table.
double golaPetla() {
    Baza& b = baza();
    b.db.wykonaj(QStringLiteral("DELETE FROM Banki"));
    const auto start = std::chrono::steady_clock::now();
    {
        db::Transakcja t(b.db);
        db::Zapytanie z = b.db.przygotuj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa, Akt_Iban, dzien) VALUES (?, ?, ?, 1)"));
        for (const Wiersz& w : b.wiersze) {
            z.bind(1, w.numer).bind(2, w.nazwa).bind(3, w.regula);
            z.krok();
            z.reset();
        }
        t.zatwierdz();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GolaPetlaInsert(benchmark::State& state) {
    for (auto _ : state) {
        const double s = golaPetla();
        state.SetIterationTime(s);
    }
    state.SetItemsProcessed(state.iterations() * kLinii);
}

void BM_ImportBazyBankow(benchmark::State& state) {
    Baza& b = baza();
    const bool pelna = state.range(0) == 1;
    double sekundyImportu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.db.wykonaj(QStringLiteral("DELETE FROM Banki"));
        if (pelna) tabele::PrzyslanoBazeBankow(b.db, b.plik);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const tabele::WynikImportu w = tabele::PrzyslanoBazeBankow(b.db, b.plik);
        sekundyImportu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(w.dodane);
    }
    state.SetItemsProcessed(state.iterations() * kLinii);
    double sekundyPetli = 0;
    for (int i = 0; i < 3; ++i) sekundyPetli += golaPetla();
    state.counters["stosunek_szybkosci"] =
        (kLinii * state.iterations() / sekundyImportu) / (kLinii * 3 / sekundyPetli);
}

} // namespace

BENCHMARK(BM_GolaPetlaInsert)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBazyBankow)->Arg(0)->Arg(1)->ArgName("pelna")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
