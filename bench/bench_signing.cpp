// Signing 10,000 marked transfers in one run (a code for every transfer, each row saved with
// its journal line), against computing the same codes in a bare loop over a query.
//
// Counters of BM_Podpisywanie:
//   stosunek        time of the signing run / time of the bare loop
//   przelewow_na_s  transfers signed per second
#include "authorization/Podpisywanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kwota.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "transfers/AutoryzacjaPrzelewu.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace klient;
using namespace klient::przelewy;

namespace {

constexpr int kPrzelewow = 10000;

struct Srodowisko {
    QTemporaryDir katalog;

    Srodowisko() {
        klient::bench::nowaBazaWspolna(katalog.path());
        G().NumerOperatora = 1;
        G().TypAutoryzacji = 1;
        db::Polaczenie& p = db::Env().dbBaza();
        p.BeginTrans();
        QString kombinacje, zera;
        for (int i = 1; i <= 20; ++i) {
            kombinacje += QStringLiteral(", K%1").arg(i);
            zera += i == 1 ? QStringLiteral(", 1") : QStringLiteral(", 0");
        }
        p.wykonaj(QStringLiteral("INSERT INTO Autoryzacje (Numer, Nazwa, Typx, NrRach%1) VALUES (3, 'ANNA', '48213ABCDEFGHIJKLMNO', 0%2)")
                      .arg(kombinacje, zera));
        auto q = p.przygotuj(QStringLiteral(
            "INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Rachunek_nadawcy, Rachunek_odbiorcy, Waluta, Bank_1, "
            "Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, Data_przygotowania, Priorytet, Zus, Numer_przelewu, Elixir, "
            "Strona, Operator, Modul_2, Numer_transmisji, Numer_transmisji_2, Autoryzacje, Statut, Zamknieta, NumerPaczki, Kwota) "
            "VALUES ('FIRMA', ?, '11102010260000042270201111', ?, 'PLN', 'PKO BP', 10201026, 10501012, 1, '2026-03-16', "
            "'2026-03-15', 1, ' ', ?, 1, '1', 1, 'R', 0, 0, '  /  ', 1, 1, 0, ?)"));
        for (int n = 1; n <= kPrzelewow; ++n) {
            q.reset();
            q.bindAll({QStringLiteral("KONTRAHENT NR %1").arg(n), QStringLiteral("22105010120000000000%1").arg(n, 6, 10, QLatin1Char('0')),
                       n, qint64(100) * (1000 + n)});
            q.krok();
        }
        p.CommitTrans();
    }
};

double sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

void BM_Podpisywanie(benchmark::State& stan) {
    static Srodowisko srodowisko;
    db::Polaczenie& p = db::Env().dbBaza();
    const autoryzacja::ZestawWzorcow osoby = autoryzacja::CzytajOsoby(p);
    double czasPodpisu = 0, czasPetli = 0;
    for (auto _ : stan) {
        stan.PauseTiming();
        p.wykonaj(QStringLiteral("UPDATE Przelewy SET Podpis_1 = NULL, Kiedy1 = NULL, Autoryzacje = '  /  '"));
        p.wykonaj(QStringLiteral("DELETE FROM Dziennik"));
        stan.ResumeTiming();

        auto t = std::chrono::steady_clock::now();
        {
            auto q = p.przygotuj(QStringLiteral("SELECT Numer_przelewu, Kwota, Rachunek_nadawcy, Rachunek_odbiorcy FROM Przelewy WHERE Wyslij <> 0"));
            qint64 suma = 0;
            while (q.krok()) {
                const QString kod = KodAutoryzacji(3, QStringLiteral("48213"), q.liczba(0), Kwota::zJednostek(q.liczba(1)).tekst(2, QLatin1Char('.')),
                                                   q.tekst(2), q.tekst(3), 10201026, 10501012);
                suma += kod.size();
            }
            benchmark::DoNotOptimize(suma);
        }
        czasPetli += sekundy(t);

        t = std::chrono::steady_clock::now();
        db::Recordset rs;
        rs.Open(p, QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
        autoryzacja::Podpisywanie run;
        run.osoba = 3;
        run.kod = [&](db::Recordset& r, int o) { return DajAutoryzacje(p, r, o, &osoby); };
        const int ile = autoryzacja::Podpisz(p, rs, run);
        czasPodpisu += sekundy(t);
        if (ile != kPrzelewow) stan.SkipWithError("nie wszystkie przelewy podpisane");
    }
    stan.counters["stosunek"] = czasPodpisu / czasPetli;
    stan.counters["przelewow_na_s"] = kPrzelewow * double(stan.iterations()) / czasPodpisu;
}
BENCHMARK(BM_Podpisywanie)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
