// Statement files against their floor: MT940, SIMP and ELIXIR-O of one account at 10k, 30k
// and 100k operations, and the batches MT940, SIMP and ELIXIR-O (the mass payments, a folder
// per account) of the last 2 and 6 accounts (19k and 56k operations) and of all 20 (300k).
//
// The path of one account writes the file from the account's history as the window holds it
// (the result set over the window's query, opened once before the timing: saving a statement
// does not read the history again); the batch's path reads every account's history itself,
// in pieces (db::Kursor). Each floor (PodlogiWyciagow.h) makes the same file with the least
// work: it reads the cells its path reads, each once and by the same reads (the window's
// rows, or the batch's cursor over the same columns), and formats the same lines by plain
// appends into bytes handed to the file some 64 KB at a time. The files are compared.
// Iterations alternate which of the two runs first.
//
// Counters:  stosunek       the path's median time / the floor's median time
//            stosunek_cpu   the same of their CPU times (user and system): on a busy machine the
//                           wall times carry the waits for a core
//            wierszy_na_s   operations a second through the path
//
// KLIENT_KAWALEK in the environment sets the rows of a batch's piece (db::ustawKawalekKursora).
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Kursor.h"
#include "statements/PlikSimp.h"
#include "statements/PlikWyciagu.h"
#include "statements/WyciagiWszystkich.h"
#include "NowaBaza.h"
#include "PodlogiWyciagow.h"
#include "Porownanie.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

using namespace klient;
using namespace klient::wyciagi;

namespace {

constexpr int kRachunkow = 20;
constexpr int kWszystkich = 300000;
// Operations of accounts 1, 2 and 3; the other accounts share the rest.
constexpr int kRozmiary[] = {10000, 30000, 100000};
const QDate kOd(2026, 1, 1), kDo(2026, 12, 31), kDzis(2027, 1, 15);
QString rachunek(int n) { return QStringLiteral("%1102010260000042270%2").arg(10 + n).arg(200000 + n, 7, 10, QLatin1Char('0')); }

int wierszyRachunku(int nr) {
    if (nr <= 3) return kRozmiary[nr - 1];
    const int reszta = kWszystkich - kRozmiary[0] - kRozmiary[1] - kRozmiary[2];
    return reszta / (kRachunkow - 3) + (nr - 4 < reszta % (kRachunkow - 3) ? 1 : 0);
}

struct Srodowisko {
    QTemporaryDir katalog;
    Srodowisko() {
        bench::nowaBazaWspolna(katalog.path());
        db::Polaczenie& p = db::Env().dbBaza();
        p.BeginTrans();
        auto konto = p.przygotuj(QStringLiteral(
            "INSERT INTO Rachunki (NrRach, Rachunek, Klient, Konto, Subkonto, Wklad, Nazwa, Saldo, Waluta, Odsetki_MA, "
            "Odsetki_WN, Prowizja, Rata, Data_transmisji, Czas, Modul, Oprocentownie_MA, Oprocentownie_WN, Aktywne, "
            "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_nadawcy_3, Nazwa_nadawcy_4, Domyslny, Identyfikator) "
            "VALUES (?, ?, 'K', 'KONTO', 'SUB', 'W', ?, 0, 'PLN', 0, 0, 0, 0, '2026-01-01', '10:00:00', 'A', 0, 0, 1, "
            "'PRZEDSIĘBIORSTWO HANDLOWE ŁĄKA', 'UL. ŻÓŁTA 5', '00-950 WARSZAWA', '', 0, 'ID')"));
        auto wiersz = p.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, "
            "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Tytul_2, Rachunek_nadawcy, "
            "Rachunek_odbiorcy, Data_ksiegowania, Data_waluty, DataNadania, Numer_transmisji, Numer_dokumentu, "
            "Numer_zbiorowki, Typ_operacji, Numer_wyc, Przekroj, MPS) "
            "VALUES (?, ?, ?, 'PLN', ?, 0, 0, 0, 'PRZEDSIĘBIORSTWO HANDLOWE', 'UL. ŁĄKOWA 12', 'SPÓŁKA Z O.O.', "
            "'ŻYRARDÓW', ?, 'ZA USŁUGI', '11102010260000042270201111', '77102010260000042270207777', ?, ?, ?, 1, ?, "
            "?, ?, 1, 'A', ?)"));
        std::mt19937 los(7);
        const int typy[] = {217, 15, 902, 503, 201, 581, 0};
        for (int nr = 1; nr <= kRachunkow; ++nr) {
            konto.reset();
            konto.bindAll({nr, rachunek(nr), QStringLiteral("RACHUNEK BIEŻĄCY %1").arg(nr)});
            konto.krok();
            const int ile = wierszyRachunku(nr);
            qint64 saldo = 1000000000;
            for (int w = 0; w < ile; ++w) {
                const qint64 kwota = (static_cast<qint64>(los() % 200000) - 100000) * 100;
                saldo += kwota;
                const QString data = kOd.addDays(w * 360 / ile).toString(Qt::ISODate);
                const int typ = typy[w % 7];
                wiersz.reset();
                wiersz.bindAll({nr, rachunek(nr), kwota, saldo, QStringLiteral("FAKTURA %1/2026").arg(w), data, data, data,
                                QString::number(w % 100000), QStringLiteral("%1").arg(w % 3 ? 1 : 9),
                                typ,
                                w % 5 == 0 ? QVariant(QStringLiteral("PL61109010140000071219812874")) : QVariant()});
                wiersz.krok();
            }
        }
        p.CommitTrans();
    }
};

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

RachunekPliku kontoNr(int nr) {
    db::Recordset r;
    r.Open(db::Env().dbBaza(), QStringLiteral("SELECT * FROM Rachunki WHERE NrRach = ?"), {nr}, true);
    return RachunekPliku::z(r);
}

enum Format { MT940, SIMP, ELIXIR };

// The path for one account: the file written from the account's history as the window holds
// it (the result set opened once, before the timing, as the window opens it).
void sciezka(Format f, db::Recordset& rs, const RachunekPliku& konto, const QString& plik) {
    PrzebiegWyciagu p(rs);
    p.rachunek = konto;
    p.numer = 1;
    p.rok = kOd.year();
    p.dzis = kDzis;
    rs.MoveFirst();
    switch (f) {
    case MT940: ZapiszPlikWyciagu(*plikWyciagu(QStringLiteral("MT940")), plik, p); break;
    case ELIXIR: ZapiszPlikWyciagu(*plikWyciagu(QStringLiteral("ELIXIR")), plik, p); break;
    case SIMP: ZapiszPlik(plik, [&](WyjscieWyciagu& out) { ZapiszSimp(out, p, RodzajSimp::Wszystkie); }); break;
    }
}

// Times the path and the floor, alternating which runs first, and reports the ratio of
// their medians once the files were found equal.
void porownaj(benchmark::State& stan, qint64 wierszy, const std::function<void()>& program,
              const std::function<void()>& baza, const std::function<bool()>& takieSame) {
    std::vector<double> tP, tB, cP, cB;
    bool pierwszyProgram = true;
    for (auto _ : stan) {
        for (int k = 0; k < 2; ++k) {
            const bool teraz = (k == 0) == pierwszyProgram;
            const auto t = std::chrono::steady_clock::now();
            const double c = bench::czasCpu();
            (teraz ? program : baza)();
            (teraz ? cP : cB).push_back(bench::czasCpu() - c);
            (teraz ? tP : tB).push_back(bench::sekundyOd(t));
        }
        pierwszyProgram = !pierwszyProgram;
        if (!takieSame()) {
            stan.SkipWithError("inny plik niz podloga");
            return;
        }
    }
    stan.counters["stosunek"] = bench::mediana(tP) / bench::mediana(tB);
    stan.counters["stosunek_cpu"] = bench::mediana(cP) / bench::mediana(cB);
    stan.counters["wierszy_na_s"] = static_cast<double>(wierszy) / bench::mediana(tP);
    stan.counters["ms_sciezka"] = bench::mediana(tP) * 1000;
    stan.counters["ms_podloga"] = bench::mediana(tB) * 1000;
}

void BM_JedenRachunek(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    RejestrujPlikiWyciagow();
    const auto f = static_cast<Format>(stan.range(0));
    const int nr = static_cast<int>(stan.range(1));
    const RachunekPliku konto = kontoNr(nr);
    const QString plikP = s.katalog.filePath(QStringLiteral("sciezka.txt"));
    const QString plikB = s.katalog.filePath(QStringLiteral("podloga.txt"));
    db::Recordset& rs = CzytajHistorieWsadu(nr, kOd, kDo);
    auto podloga = [&] {
        switch (f) {
        case MT940: bench::podlogi::mt940(rs, konto, 1, kOd.year(), kDzis, plikB); break;
        case SIMP: bench::podlogi::simp(rs, konto, 1, kOd.year(), kDzis, plikB); break;
        case ELIXIR: bench::podlogi::elixir(rs, 1, kOd.year(), plikB); break;
        }
    };
    porownaj(stan, wierszyRachunku(nr), [&] { sciezka(f, rs, konto, plikP); }, podloga,
             [&] { return bench::odciskPliku(plikP) == bench::odciskPliku(plikB); });
    stan.SetLabel(f == MT940 ? "MT940" : f == SIMP ? "SIMP" : "ELIXIR-O");
}
BENCHMARK(BM_JedenRachunek)
    ->ArgsProduct({{MT940, SIMP, ELIXIR}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The batch of kind `range(0)` of the last `range(1)` accounts, one file per account.
void BM_Wsad(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    const auto f = static_cast<Format>(stan.range(0));
    const int ile = static_cast<int>(stan.range(1));
    const int pierwszy = kRachunkow - ile + 1;
    const QString katP = s.katalog.filePath(QStringLiteral("wsad%1_%2").arg(f).arg(ile));
    const QString katB = s.katalog.filePath(QStringLiteral("wsad_podloga%1_%2").arg(f).arg(ile));
    QDir().mkpath(katP);
    QDir().mkpath(katB);
    db::Recordset rachunki;
    rachunki.Open(db::Env().dbBaza(), QStringLiteral("SELECT * FROM Rachunki WHERE NrRach >= ? ORDER BY NrRach"), {pierwszy}, true);
    const ZakresWsadu z{kOd, kDo, katP, kDzis};
    const QString od = kOd.toString(QStringLiteral("yyyyMMdd")), do_ = kDo.toString(QStringLiteral("yyyyMMdd"));
    auto nazwa = [&](int nr) {
        switch (f) {
        case MT940: return QStringLiteral("MT_%1_%2_%3.sta").arg(od, do_).arg(nr);
        case SIMP: return QStringLiteral("SIMP_%1_%2_%3.txt").arg(od, do_).arg(nr);
        case ELIXIR: return QStringLiteral("ID__%1/El_%2_%3.pli").arg(rachunek(nr), od, do_);
        }
        return QString();
    };
    auto wsad = [&] {
        switch (f) {
        case MT940: ZapiszMT940Wszystkie(rachunki, z, nullptr); break;
        case SIMP: ZapiszSimpWszystkie(rachunki, z, nullptr); break;
        case ELIXIR: ZapiszElixirWszystkie(rachunki, z, QStringLiteral("Elixir masowe"), QString(), true, false); break;
        }
    };
    qint64 wierszy = 0;
    for (int nr = pierwszy; nr <= kRachunkow; ++nr) wierszy += wierszyRachunku(nr);
    auto podlogi = [&](int nr) { return katB + QStringLiteral("/%1.txt").arg(nr); };
    // The floor's accounts: the same list's rows, read as the batch reads them.
    auto podloga = [&] {
        QDate najpozniej = z.od;
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            const QString plik = podlogi(static_cast<int>(r.nrRach));
            switch (f) {
            case MT940: bench::podlogi::mt940Wsadu(r, z, plik); break;
            case SIMP: bench::podlogi::simpWsadu(r, z, plik, najpozniej); break;
            case ELIXIR: bench::podlogi::elixirWsadu(r, z, plik); break;
            }
        }
        benchmark::DoNotOptimize(najpozniej);
    };
    porownaj(
        stan, wierszy, wsad, podloga,
        [&] {
            for (int nr = pierwszy; nr <= kRachunkow; ++nr)
                if (bench::odciskPliku(katP + QLatin1Char('/') + nazwa(nr)) != bench::odciskPliku(podlogi(nr))) return false;
            return true;
        });
    stan.SetLabel(QStringLiteral("%1, %2 rachunkow, %3 operacji")
                      .arg(QLatin1String(f == MT940 ? "MT940" : f == SIMP ? "SIMP" : "ELIXIR-O"))
                      .arg(ile)
                      .arg(wierszy)
                      .toStdString());
}
BENCHMARK(BM_Wsad)
    ->ArgsProduct({{MT940, SIMP, ELIXIR}, {2, 6, kRachunkow}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // KLIENT_KAWALEK: the rows of a batch's piece (an experiment with the piece's size).
    db::ustawKawalekKursora(qEnvironmentVariableIntValue("KLIENT_KAWALEK"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
