// The domestic transfer editor stepping through the list's rows: the time of one step
// (Next and the refresh of the window) against loading the same row's fields alone,
// for lists of 1,000, 10,000 and 100,000 transfers. A step must not grow with the list.
//
// Counters of BM_KrokEdytora/<rows>:
//   krok_us        microseconds per step of the editor (button Next, the window refreshed)
//   wiersz_us      microseconds per move and read of the row's fields without the window
//   stosunek       the two above divided
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "transfers/EdycjaPrzelewu.h"
#include "transfers/formy/OknoPrzelewu.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

using namespace klient;

namespace {

// A database of `n` transfers, made once per size and made the shared connection.
void baza(int n) {
    static QTemporaryDir katalog;
    static std::map<int, QString> pliki;
    auto it = pliki.find(n);
    if (it == pliki.end()) {
        const QString plik = katalog.filePath(QStringLiteral("bench%1.db").arg(n));
        db::Polaczenie p;
        klient::bench::nowaBaza(p, plik);
        p.wykonaj(
            QStringLiteral(
                "INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Rachunek_nadawcy, "
                "Rachunek_odbiorcy, Kwota, Waluta, Bank_1, Bank_2, Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, "
                "Data_przygotowania, Priorytet, Zus, Numer_przelewu, Elixir, Strona, Operator, Modul_2, Numer_transmisji, "
                "Numer_transmisji_2, Autoryzacje, Statut, Zamknieta, NumerPaczki) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT 'PRZEDSIĘBIORSTWO HANDLOWE', 'ODBIORCA ' || i, 'UL. ŻEROMSKIEGO ' || i, 'Faktura VAT ' || i, "
                "'11102010260000042270201111', '82105010121000000000000001', i * 1237, 'PLN', 'PKO BP', 'ING', 10201026, "
                "10501012, 0, '2026-03-16', '2026-03-15', 1, ' ', i, 1, '1', 2, 'R', 0, 0, '  /  ', 1, 1, 0 FROM n"),
            {n});
        it = pliki.emplace(n, plik).first;
    }
    db::Env().reset();
    db::Env().ustawBaze(it->second, "klucz");
}

void BM_KrokEdytora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    baza(n);
    G().ListaDoWyslania = false;
    G().NowyRekord = false;
    G().EdycjaRekordu = false;
    db::Recordset rs;
    rs.Open(db::Env().dbBaza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
    rs.MoveFirst();
    przelewy::frmPrzelew okno(rs);
    QPushButton* nastepny = okno.findChild<QPushButton*>(QStringLiteral("cmdNext"));
    przelewy::EdycjaPrzelewu wiersz(przelewy::RodzajEdytora::Krajowy, rs);
    using Zegar = std::chrono::steady_clock;
    Zegar::duration okna{}, wierszy{};
    std::int64_t krokow = 0;
    for (auto _ : state) {
        if (rs.AbsolutePosition() >= rs.RecordCount() - 1) rs.MoveFirst();
        const auto t0 = Zegar::now();
        nastepny->click();
        const auto t1 = Zegar::now();
        rs.MoveNext();
        wiersz.PokazWiersz();
        benchmark::DoNotOptimize(wiersz.pola.kwota);
        const auto t2 = Zegar::now();
        okna += t1 - t0;
        wierszy += t2 - t1;
        ++krokow;
    }
    const auto us = [&](Zegar::duration d) { return std::chrono::duration<double, std::micro>(d).count() / double(krokow); };
    state.counters["krok_us"] = us(okna);
    state.counters["wiersz_us"] = us(wierszy);
    state.counters["stosunek"] = us(okna) / us(wierszy);
    rs.Close();
    db::Env().reset();
}
BENCHMARK(BM_KrokEdytora)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
