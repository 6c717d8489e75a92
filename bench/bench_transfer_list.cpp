// The transfer list on 100,000 queued transfers: opening it (the query into the shared
// result set), applying a filter, and marking every transfer for sending, each against a
// bare query (or a bare UPDATE) of the same rows in the same run.
//
// Counters:
//   BM_OtwarcieListy  stosunek: list open / bare SELECT of the same rows
//   BM_FiltrListy     stosunek: filtered re-run / bare SELECT with the same condition
//   BM_ZaznaczWszystkie stosunek: mark-all (questions answered Yes, one write) / bare UPDATE
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "transfers/ZapytanieListy.h"
#include "transfers/Zaznaczanie.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace klient;

namespace {

constexpr int kPrzelewow = 100000;

// Answers Yes to every question.
class Tak final : public Dialogs {
public:
    Odpowiedz msgBox(const Komunikat&) override { return Odpowiedz::Tak; }
    bool inputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    QString otworzPlik(const QString&, const QString&, const QString&) override { return {}; }
    QString zapiszPlik(const QString&, const QString&, const QString&) override { return {}; }
    QString wybierzKatalog(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

struct Srodowisko {
    QTemporaryDir katalog;

    Srodowisko() {
        klient::bench::nowaBazaWspolna(katalog.path());
        installDialogs(std::make_unique<Tak>());
        auto& g = G();
        g.NumerOperatora = 1;   // the supervisor holds every right
        g.ListaDoWyslania = true;
        g.ZapytanieListy = QStringLiteral("SELECT Przelewy.* FROM Przelewy");
        g.WarunekListy = QStringLiteral("WHERE (Numer_transmisji < 1) ");
        g.PorzadekListy = QStringLiteral("ORDER BY Numer_przelewu");
        wypelnij(db::Env().dbBaza());
    }

    static void wypelnij(db::Polaczenie& p) {
        p.BeginTrans();
        klient::bench::wstawOperatora(p, 1, QStringLiteral("NADZORCA"), true);
        auto q = p.przygotuj(QStringLiteral(
            "INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Tytul_2, Rachunek_nadawcy, "
            "Rachunek_odbiorcy, Waluta, Bank_1, Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, Data_przygotowania, "
            "Priorytet, Zus, Numer_przelewu, Elixir, Strona, Operator, Modul_2, Numer_transmisji, Numer_transmisji_2, "
            "Autoryzacje, Statut, Zamknieta, NumerPaczki, Kwota) VALUES "
            "('FIRMA TESTOWA SP. Z O.O.', ?, 'UL. ŹRÓDLANA 3, ŁÓDŹ', ?, 'ZA USŁUGI', '11102010260000042270201111', ?, "
            "'PLN', 'PKO BP', 10201026, 10501012, 0, '2026-03-16', '2026-03-15', 1, ?, ?, 1, '1', 1, 'R', 0, 0, "
            "'  /  ', 1, 1, 0, ?)"));
        for (int n = 1; n <= kPrzelewow; ++n) {
            q.reset();
            q.bindAll({QStringLiteral("KONTRAHENT NR %1").arg(n), QStringLiteral("FAKTURA %1/2026").arg(n),
                       QStringLiteral("22105010120000000000%1").arg(n, 6, 10, QLatin1Char('0')),
                       n % 10 == 0 ? QStringLiteral("Z") : QStringLiteral(" "), n, 100 * (1000 + n)});
            q.krok();
        }
        p.CommitTrans();
    }
};

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

double sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

// A bare run of a query over every column of the rows.
void goleZapytanie(db::Polaczenie& p, const QString& sql) {
    auto q = p.przygotuj(sql);
    qint64 suma = 0;
    while (q.krok())
        for (int i = 0; i < q.liczbaKolumn(); ++i) suma += q.wartosc(i).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(suma);
}

void BM_OtwarcieListy(benchmark::State& stan) {
    srodowisko();
    db::Polaczenie& p = db::Env().dbBaza();
    const przelewy::ZapytanieListy z = przelewy::ZapytanieListy::zGlobalnych();
    double lista = 0, gole = 0;
    for (auto _ : stan) {
        auto t = std::chrono::steady_clock::now();
        goleZapytanie(p, QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE (Numer_transmisji < 1) ORDER BY Numer_przelewu"));
        gole += sekundy(t);
        t = std::chrono::steady_clock::now();
        przelewy::OdswiezListe(z);
        lista += sekundy(t);
        if (db::Env().rsdatPrzelewy().RecordCount() != kPrzelewow) stan.SkipWithError("nie wszystkie wiersze");
    }
    db::Env().rsdatPrzelewy().Close();
    stan.counters["stosunek"] = lista / gole;
}
BENCHMARK(BM_OtwarcieListy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiltrListy(benchmark::State& stan) {
    srodowisko();
    db::Polaczenie& p = db::Env().dbBaza();
    przelewy::ZapytanieListy z = przelewy::ZapytanieListy::zGlobalnych();
    z.ustawFiltr(przelewy::filtr::Zus, przelewy::WarunekRodzaju(QLatin1Char('Z')));
    double lista = 0, gole = 0;
    for (auto _ : stan) {
        auto t = std::chrono::steady_clock::now();
        goleZapytanie(p, QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE (Numer_transmisji < 1) AND Zus = 'Z' "
                                        "ORDER BY Numer_przelewu"));
        gole += sekundy(t);
        t = std::chrono::steady_clock::now();
        przelewy::OdswiezListe(z);
        lista += sekundy(t);
        if (db::Env().rsdatPrzelewy().RecordCount() != kPrzelewow / 10) stan.SkipWithError("zły filtr");
    }
    db::Env().rsdatPrzelewy().Close();
    stan.counters["stosunek"] = lista / gole;
}
BENCHMARK(BM_FiltrListy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ZaznaczWszystkie(benchmark::State& stan) {
    srodowisko();
    db::Polaczenie& p = db::Env().dbBaza();
    const przelewy::ZapytanieListy z = przelewy::ZapytanieListy::zGlobalnych();
    double zaznaczanie = 0, gole = 0;
    bool ostrzezono = false;
    for (auto _ : stan) {
        stan.PauseTiming();
        p.wykonaj(QStringLiteral("UPDATE Przelewy SET Wyslij = 0"));
        stan.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        p.BeginTrans();
        p.wykonaj(QStringLiteral("UPDATE Przelewy SET Wyslij = 1 WHERE Numer_transmisji < 1"));
        p.CommitTrans();
        gole += sekundy(t);

        stan.PauseTiming();
        p.wykonaj(QStringLiteral("UPDATE Przelewy SET Wyslij = 0"));
        przelewy::OdswiezListe(z);
        stan.ResumeTiming();
        t = std::chrono::steady_clock::now();
        const int ile = przelewy::ZaznaczWszystkie(p, db::Env().rsdatPrzelewy(), ostrzezono);
        zaznaczanie += sekundy(t);
        if (ile != kPrzelewow) stan.SkipWithError("nie wszystkie zaznaczone");
    }
    db::Env().rsdatPrzelewy().Close();
    stan.counters["stosunek"] = zaznaczanie / gole;
}
BENCHMARK(BM_ZaznaczWszystkie)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
