// The transfer list of 10,000, 30,000 and 100,000 queued transfers: opening it (the query
// into the shared result set), applying a filter, and marking every transfer for sending,
// each against a baseline doing the same work in the same run, in alternating order.
//
// Counters (medians of the iterations; stosunek_cpu: the same ratio of CPU times):
//   BM_OtwarcieListy    stosunek: list open / a step loop keeping the same rows' bytes
//   BM_FiltrListy       stosunek: filtered re-run / the same loop with the same condition
//   BM_ZaznaczWszystkie stosunek: mark-all (questions answered Yes, one write) / the same
//                       per-row optimistic UPDATEs in one transaction (marks compared)
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "Porownanie.h"
#include "transfers/ZapytanieListy.h"
#include "transfers/Zaznaczanie.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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

// The list's condition narrowed to the first `ile` transfers: the three sizes measured.
QString warunek(int ile) { return QStringLiteral("WHERE (Numer_transmisji < 1) AND Numer_przelewu <= %1 ").arg(ile); }

przelewy::ZapytanieListy zapytanie(int ile) {
    G().WarunekListy = warunek(ile);
    return przelewy::ZapytanieListy::zGlobalnych();
}

// The same rows read by a bare step loop that keeps every value of every row, as the result
// set keeps them: the raw bytes in one growing buffer, with the place of each.
void goleZapytanie(db::Polaczenie& p, const QString& sql) {
    auto q = p.przygotuj(sql);
    QByteArray bufor;
    std::vector<qint32> miejsca;
    while (q.krok())
        for (int i = 0; i < q.liczbaKolumn(); ++i) {
            miejsca.push_back(static_cast<qint32>(bufor.size()));
            if (const char* d = q.dane(i)) bufor.append(d, q.bajty(i));
        }
    benchmark::DoNotOptimize(bufor.data());
}

// Times the path and its baseline, alternating which runs first; reports the ratio of the
// medians.
template <class Program, class Baza, class Przed>
void porownaj(benchmark::State& stan, Program program, Baza baza, Przed przed) {
    std::vector<double> tP, tB, cP, cB;
    bool pierwszyProgram = true;
    for (auto _ : stan) {
        for (int k = 0; k < 2; ++k) {
            const bool teraz = (k == 0) == pierwszyProgram;
            stan.PauseTiming();
            przed();
            stan.ResumeTiming();
            const auto t = std::chrono::steady_clock::now();
            const double c = bench::czasCpu();
            if (teraz) program();
            else baza();
            (teraz ? cP : cB).push_back(bench::czasCpu() - c);
            (teraz ? tP : tB).push_back(bench::sekundyOd(t));
        }
        pierwszyProgram = !pierwszyProgram;
    }
    stan.counters["stosunek"] = bench::mediana(tP) / bench::mediana(tB);
    stan.counters["stosunek_cpu"] = bench::mediana(cP) / bench::mediana(cB);
    stan.counters["ms_sciezka"] = bench::mediana(tP) * 1000;
    stan.counters["ms_bazowa"] = bench::mediana(tB) * 1000;
}

void BM_OtwarcieListy(benchmark::State& stan) {
    srodowisko();
    const int ile = static_cast<int>(stan.range(0));
    db::Polaczenie& p = db::Env().dbBaza();
    const przelewy::ZapytanieListy z = zapytanie(ile);
    porownaj(
        stan, [&] { przelewy::OdswiezListe(z); },
        [&] {
            goleZapytanie(p, QStringLiteral("SELECT Przelewy.* FROM Przelewy ") + warunek(ile) +
                                 QStringLiteral("ORDER BY Numer_przelewu"));
        },
        [] {});
    if (db::Env().rsdatPrzelewy().RecordCount() != ile) stan.SkipWithError("nie wszystkie wiersze");
    db::Env().rsdatPrzelewy().Close();
}
BENCHMARK(BM_OtwarcieListy)->Arg(10000)->Arg(30000)->Arg(kPrzelewow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiltrListy(benchmark::State& stan) {
    srodowisko();
    const int ile = static_cast<int>(stan.range(0));
    db::Polaczenie& p = db::Env().dbBaza();
    przelewy::ZapytanieListy z = zapytanie(ile);
    z.ustawFiltr(przelewy::filtr::Zus, przelewy::WarunekRodzaju(QLatin1Char('Z')));
    porownaj(
        stan, [&] { przelewy::OdswiezListe(z); },
        [&] {
            goleZapytanie(p, QStringLiteral("SELECT Przelewy.* FROM Przelewy ") + warunek(ile) +
                                 QStringLiteral("AND Zus = 'Z' ORDER BY Numer_przelewu"));
        },
        [] {});
    if (db::Env().rsdatPrzelewy().RecordCount() != ile / 10) stan.SkipWithError("zły filtr");
    db::Env().rsdatPrzelewy().Close();
}
BENCHMARK(BM_FiltrListy)->Arg(10000)->Arg(30000)->Arg(kPrzelewow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Marking every transfer of the list against the same per-row writes: each row's UPDATE by its
// key, matching its old mark and its send state, as the list's optimistic write does, in one
// transaction. The marks of the two are compared.
void BM_ZaznaczWszystkie(benchmark::State& stan) {
    srodowisko();
    const int ile = static_cast<int>(stan.range(0));
    db::Polaczenie& p = db::Env().dbBaza();
    const przelewy::ZapytanieListy z = zapytanie(ile);
    bool ostrzezono = false;
    const QString znaki = QStringLiteral("SELECT Numer_przelewu, Wyslij FROM Przelewy ORDER BY Numer_przelewu");
    QByteArray odcisk[2];
    int ostatni = -1;   // whose marks the table holds: 1 the path's, 0 the baseline's
    porownaj(
        stan,
        [&] {
            if (przelewy::ZaznaczWszystkie(p, db::Env().rsdatPrzelewy(), ostrzezono) != ile)
                stan.SkipWithError("nie wszystkie zaznaczone");
            ostatni = 1;
        },
        [&] {
            p.BeginTrans();
            auto q = p.przygotuj(QStringLiteral("SELECT rowid, Wyslij, Numer_transmisji FROM Przelewy ") + warunek(ile) +
                                 QStringLiteral("ORDER BY Numer_przelewu"));
            auto u = p.przygotuj(QStringLiteral(
                "UPDATE Przelewy SET Wyslij = ? WHERE rowid = ? AND Wyslij IS ? AND Numer_transmisji IS ?"));
            while (q.krok()) {
                if (q.liczba(1) != 0) continue;
                u.reset();
                u.bindAll({1, q.liczba(0), q.liczba(1), q.liczba(2)});
                u.krok();
            }
            p.CommitTrans();
            ostatni = 0;
        },
        [&] {
            if (ostatni >= 0) odcisk[ostatni] = bench::odciskWierszy(p, znaki);
            p.wykonaj(QStringLiteral("UPDATE Przelewy SET Wyslij = 0"));
            przelewy::OdswiezListe(z);
        });
    if (ostatni >= 0) odcisk[ostatni] = bench::odciskWierszy(p, znaki);
    bench::takSamo(stan, odcisk[1], odcisk[0], "inne znaczniki niz z petli");
    db::Env().rsdatPrzelewy().Close();
}
BENCHMARK(BM_ZaznaczWszystkie)->Arg(10000)->Arg(30000)->Arg(kPrzelewow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
