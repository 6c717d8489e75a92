// The batch's walk of one account in pieces against the same walk in one statement, with
// 20,000 / 60,000 / 200,000 operations booked on one day (the daily batch runs over one
// day, so every row of a piece shares the booking day of the last row read).
//
// The path is HistoriaWsadu as the MT940 batch calls it for an account's first walk: pieces of
// 2,000 rows, each piece starting after the last row's key, and the check that the walk read
// one moment (jednaChwila) at the end; no other connection writes, so no walk after it. The floor is one statement over the same
// columns, the same rows and the same order, stepped through with no piece. Both read every
// column of every row the same way (its bytes or its number) and the counts and sums are
// compared.
//
// Counters:  stosunek       the path's median time / the floor's median time
//            stosunek_cpu   the same of their CPU times (user and system)
//            wierszy_na_s   operations a second through the path
#include "db/EnvTQ.h"
#include "db/Kursor.h"
#include "db/Polaczenie.h"
#include "statements/WyciagiWszystkich.h"
#include "NowaBaza.h"
#include "Porownanie.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace klient;
using namespace klient::wyciagi;

namespace {

constexpr int kRozmiary[] = {20000, 60000, 200000};
const QDate kDzien(2026, 3, 2);

// The columns of the MT940 batch's block.
constexpr K kKolumny[] = {
    K::Kwota, K::Saldo, K::DataKsiegowania, K::DataNadania, K::TypOperacji, K::Przekroj, K::NumerDokumentu,
    K::NumerZbiorowki, K::Mps, K::RachunekNadawcy, K::RachunekOdbiorcy,
    K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4,
    K::NazwaOdbiorcy1, K::NazwaOdbiorcy2, K::NazwaOdbiorcy3, K::NazwaOdbiorcy4,
    K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

struct Srodowisko {
    QTemporaryDir katalog;
    Srodowisko() {
        bench::nowaBazaWspolna(katalog.path());
        db::Polaczenie& p = db::Env().dbBaza();
        p.BeginTrans();
        auto wiersz = p.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (NrRach, Rachunek, Kwota, Waluta, Saldo, Odsetki_MA, Odsetki_WN, Prowizja, "
            "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Tytul_1, Tytul_2, Rachunek_nadawcy, Rachunek_odbiorcy, "
            "Data_ksiegowania, Data_waluty, DataNadania, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, Typ_operacji, "
            "Numer_wyc, Przekroj) "
            "VALUES (?, '11102010260000042270201111', ?, 'PLN', 0, 0, 0, 0, 'PRZEDSIĘBIORSTWO HANDLOWE', 'UL. ŁĄKOWA 12', "
            "'SPÓŁKA Z O.O.', ?, 'ZA USŁUGI', '11102010260000042270201111', '77102010260000042270207777', ?, ?, ?, 1, "
            "?, '', 217, 1, 'A')"));
        const QString dzien = kDzien.toString(Qt::ISODate);
        // The accounts booked in turn, so the rows of one lie apart in the table.
        for (int w = 0; w < kRozmiary[2]; ++w)
            for (int nr = 1; nr <= 3; ++nr) {
                if (w >= kRozmiary[nr - 1]) continue;
                wiersz.reset();
                wiersz.bindAll({nr, (w % 1000) * 100, QStringLiteral("FAKTURA %1/2026").arg(w), dzien, dzien, dzien,
                                QString::number(w % 100000)});
                wiersz.krok();
            }
        p.CommitTrans();
    }
};

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

// Every column read as a batch reads it: a text's bytes, a number.
struct Suma {
    qint64 wierszy = 0;
    qint64 wartosc = 0;
    bool operator==(const Suma&) const = default;
};

void czytaj(const db::Kursor& k, int kolumny, Suma& s) {
    ++s.wierszy;
    for (int i = 0; i < kolumny; ++i) {
        if (const auto b = k.bajtyTekstu(i)) s.wartosc += b->size();
        else s.wartosc += k.liczba(i);
    }
}

Suma wKawalkach(int nr, const ZakresWsadu& z) {
    db::Kursor k = HistoriaWsadu(nr, z, kKolumny);
    Suma s;
    while (k.krok()) czytaj(k, static_cast<int>(std::size(kKolumny)), s);
    if (!k.jednaChwila()) s.wierszy = -1;
    return s;
}

Suma jednymPoleceniem(int nr, const ZakresWsadu& z) {
    QStringList kolumny;
    for (const K p : kKolumny) kolumny << QLatin1String(nazwaKolumny(p));
    db::Kursor k(db::Env().dbBaza(),
                 QStringLiteral("SELECT %1, Data_ksiegowania, Numer FROM Wyciagi WHERE (NrRach = ? AND data_ksiegowania >= ? AND "
                                "data_ksiegowania <= ?) ORDER BY Data_ksiegowania, Numer")
                     .arg(kolumny.join(QStringLiteral(", "))),
                 {nr, z.od.toString(Qt::ISODate), z.do_.toString(Qt::ISODate)});
    Suma s;
    while (k.krok()) czytaj(k, static_cast<int>(std::size(kKolumny)), s);
    return s;
}

void BM_PrzejscieJednegoDnia(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    const int nr = static_cast<int>(stan.range(0));
    const ZakresWsadu z{kDzien, kDzien, s.katalog.path(), kDzien.addDays(1)};
    db::ustawKawalekKursora(0);   // the default piece
    std::vector<double> tP, tB, cP, cB;
    bool najpierwSciezka = true;
    for (auto _ : stan) {
        Suma p, b;
        for (int k = 0; k < 2; ++k) {
            const bool sciezka = (k == 0) == najpierwSciezka;
            const auto t = std::chrono::steady_clock::now();
            const double c = bench::czasCpu();
            (sciezka ? p : b) = sciezka ? wKawalkach(nr, z) : jednymPoleceniem(nr, z);
            (sciezka ? cP : cB).push_back(bench::czasCpu() - c);
            (sciezka ? tP : tB).push_back(bench::sekundyOd(t));
        }
        najpierwSciezka = !najpierwSciezka;
        if (!(p == b) || p.wierszy != kRozmiary[nr - 1]) {
            stan.SkipWithError("inne wiersze niz jednym poleceniem");
            return;
        }
    }
    stan.counters["stosunek"] = bench::mediana(tP) / bench::mediana(tB);
    stan.counters["stosunek_cpu"] = bench::mediana(cP) / bench::mediana(cB);
    stan.counters["wierszy_na_s"] = kRozmiary[nr - 1] / bench::mediana(tP);
    stan.counters["ms_sciezka"] = bench::mediana(tP) * 1000;
    stan.counters["ms_podloga"] = bench::mediana(tB) * 1000;
    stan.SetLabel(QStringLiteral("%1 operacji jednego dnia").arg(kRozmiary[nr - 1]).toStdString());
}
BENCHMARK(BM_PrzejscieJednegoDnia)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
