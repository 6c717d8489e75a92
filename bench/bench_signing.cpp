// Signing marked transfers in one run (a code for every transfer, each row saved with its
// journal line) at 5,000, 10,000 and 40,000 transfers, against a bare loop doing the same
// work in the same run: the same query's rows in order, the same codes, one UPDATE a row of
// the same columns, one journal INSERT a row with its check sum and the time of each row,
// committed every 2,000 rows as the run does. Before the ratio is printed the two results
// are compared: the signed columns of every row and the journal's lines must be the same.
//
// Counters of BM_Podpisywanie (medians of the iterations):
//   stosunek        time of the signing run / time of the bare loop
//   stosunek_cpu    CPU time of the signing run / of the bare loop
//   przelewow_na_s  transfers signed per second
#include "authorization/Podpisywanie.h"
#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/Kwota.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "Porownanie.h"
#include "common/Dziennik.h"
#include "transfers/AutoryzacjaPrzelewu.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace klient;
using namespace klient::przelewy;

namespace {

constexpr int kNajwiecej = 40000;
const QString kPrzywroc = QStringLiteral(
    "UPDATE Przelewy SET Podpis_1 = NULL, Kiedy1 = NULL, Autoryzacje = '  /  '; DELETE FROM Dziennik;");
const QString kLista = QStringLiteral("SELECT * FROM Przelewy WHERE Numer_przelewu <= ? ORDER BY Numer_przelewu");
// What both must leave behind (the time of signing is only checked to be there).
const QString kWynikPrzelewow = QStringLiteral(
    "SELECT Numer_przelewu, Podpis_1, Autoryzacje, length(Kiedy1), Bank_nadawca, Bank_odbiorca FROM Przelewy ORDER BY 1");
const QString kWynikDziennika =
    QStringLiteral("SELECT Operator, Tresc, IP, Komputer, length(Czas) FROM Dziennik ORDER BY Tresc");

struct Srodowisko {
    QTemporaryDir katalog;

    Srodowisko() {
        klient::bench::nowaBazaWspolna(katalog.path());
        G().NumerOperatora = 1;
        G().TypAutoryzacji = 1;
        G().IPStanowiska = QStringLiteral("10.0.0.7");
        G().KomputerStanowiska = QStringLiteral("STANOWISKO-7");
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
        for (int n = 1; n <= kNajwiecej; ++n) {
            q.reset();
            q.bindAll({QStringLiteral("KONTRAHENT NR %1").arg(n), QStringLiteral("22105010120000000000%1").arg(n, 6, 10, QLatin1Char('0')),
                       n, qint64(100) * (1000 + n)});
            q.krok();
        }
        p.CommitTrans();
    }
};

// The signing run writes its rows in transactions of this many rows; the loop commits as often,
// so both pay the same syncs of the disk.
constexpr int kWierszyWTransakcji = 2000;

// The same work in a bare loop: the rows of the list's query, the code of each, one UPDATE
// of the signed columns and one journal line (with the time taken for the row) a row.
void golaPetla(db::Polaczenie& p, int ile) {
    const Globalne& g = G();
    p.BeginTrans();
    auto q = p.przygotuj(QStringLiteral("SELECT rowid, * FROM Przelewy WHERE Numer_przelewu <= ? ORDER BY Numer_przelewu"));
    q.bindAll({ile});
    auto u = p.przygotuj(QStringLiteral("UPDATE Przelewy SET Podpis_1 = ?, Autoryzacje = ?, Kiedy1 = ? WHERE rowid = ?"));
    auto d = p.przygotuj(QStringLiteral(
        "INSERT INTO Dziennik (Operator, Data, Czas, Tresc, IP, Mac2, Komputer) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int kNumer = -1, kKwota = -1, kNadawca = -1, kOdbiorca = -1;
    int zapisane = 0;
    for (int i = 1; i < q.liczbaKolumn(); ++i) {
        const QString n = q.nazwaKolumny(i);
        if (n == QLatin1String("Numer_przelewu")) kNumer = i;
        else if (n == QLatin1String("Kwota")) kKwota = i;
        else if (n == QLatin1String("Rachunek_nadawcy")) kNadawca = i;
        else if (n == QLatin1String("Rachunek_odbiorcy")) kOdbiorca = i;
    }
    while (q.krok()) {
        const qint64 numer = q.liczba(kNumer);
        const QString kod = KodAutoryzacji(3, QStringLiteral("48213"), numer, Kwota::zJednostek(q.liczba(kKwota)).tekst(2, QLatin1Char('.')),
                                           q.tekst(kNadawca), q.tekst(kOdbiorca), 10201026, 10501012);
        const QDateTime kiedy = Teraz();   // the program's clock, which reads the zone once
        const QString czas = kiedy.time().toString(QStringLiteral("HH:mm:ss"));
        u.reset();
        u.bindAll({kod, kod.left(2) + QStringLiteral("/  "), kiedy.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).leftJustified(30, QLatin1Char(' ')),
                   q.liczba(0)});   // Kiedy1 is CHAR(30)
        u.krok();
        const QString tresc = QStringLiteral("Przelew %1 autoryzacja osoba 1 : %2").arg(numer).arg(kod.left(2));
        d.reset();
        d.bindAll({g.NumerOperatora, kiedy.date(), czas, tresc.leftJustified(80, QLatin1Char(' ')), g.IPStanowiska,
                   QString::number(SumaKontrolna(g.NumerOperatora, kiedy.date().toString(QStringLiteral("MM-dd-yyyy")), czas, tresc,
                                                 g.IPStanowiska, g.KomputerStanowiska)),
                   g.KomputerStanowiska});
        d.krok();
        if (++zapisane % kWierszyWTransakcji == 0) {
            p.CommitTrans();
            p.BeginTrans();
        }
    }
    p.CommitTrans();
}

void BM_Podpisywanie(benchmark::State& stan) {
    static Srodowisko srodowisko;
    const int ile = static_cast<int>(stan.range(0));
    db::Polaczenie& p = db::Env().dbBaza();
    std::vector<double> czasyPodpisu, czasyPetli, cpuPodpisu, cpuPetli;
    for (auto _ : stan) {
        stan.PauseTiming();
        p.wykonaj(kPrzywroc);
        stan.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        double c = bench::czasCpu();
        golaPetla(p, ile);
        cpuPetli.push_back(bench::czasCpu() - c);
        czasyPetli.push_back(bench::sekundyOd(t));
        stan.PauseTiming();
        const QByteArray przelewyPetli = bench::odciskWierszy(p, kWynikPrzelewow);
        const QByteArray dziennikPetli = bench::odciskWierszy(p, kWynikDziennika);
        const QString poczatekPetli = bench::poczatekWierszy(p, kWynikPrzelewow) + QLatin1Char('\n') +
                                      bench::poczatekWierszy(p, kWynikDziennika);
        p.wykonaj(kPrzywroc);
        stan.ResumeTiming();

        t = std::chrono::steady_clock::now();
        c = bench::czasCpu();
        db::Recordset rs;
        rs.Open(p, kLista, {ile});
        autoryzacja::Podpisywanie run;
        run.osoba = 3;
        run.kod = KodPodpisuPrzelewow(p);   // as the signing window makes it
        const int podpisane = autoryzacja::Podpisz(p, rs, run);
        cpuPodpisu.push_back(bench::czasCpu() - c);
        czasyPodpisu.push_back(bench::sekundyOd(t));
        if (podpisane != ile) {
            stan.SkipWithError("nie wszystkie przelewy podpisane");
            return;   // a skipped benchmark's timing is neither paused nor resumed
        }
        stan.PauseTiming();
        const bool zgodne = bench::takSamo(stan, bench::odciskWierszy(p, kWynikPrzelewow), przelewyPetli, "inne przelewy niż w pętli") &&
                            bench::takSamo(stan, bench::odciskWierszy(p, kWynikDziennika), dziennikPetli, "inny dziennik niż w pętli");
        if (!zgodne)
            qWarning("pętla:\n%s\nprogram:\n%s", qPrintable(poczatekPetli),
                     qPrintable(bench::poczatekWierszy(p, kWynikPrzelewow) + QLatin1Char('\n') + bench::poczatekWierszy(p, kWynikDziennika)));
        if (!zgodne) return;
        stan.ResumeTiming();
    }
    stan.counters["stosunek"] = bench::mediana(czasyPodpisu) / bench::mediana(czasyPetli);
    stan.counters["stosunek_cpu"] = bench::mediana(cpuPodpisu) / bench::mediana(cpuPetli);
    stan.counters["przelewow_na_s"] = ile / bench::mediana(czasyPodpisu);
}
BENCHMARK(BM_Podpisywanie)->Arg(5000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
