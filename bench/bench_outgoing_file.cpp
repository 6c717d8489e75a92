// Writing the outgoing transfers file (with its ELIXIR-O companion, every check, the
// signature check and the -1 marks, in one transaction) for 10,000 marked transfers,
// against a bare query of the same rows in the same run.
//
// Counters of BM_PlikPrzelewow:
//   stosunek        time of the file run / time of the bare query
//   przelewow_na_s  transfers written per second
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/ZalozBaze.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/PlikPrzelewow.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace klient;

namespace {

constexpr int kPrzelewow = 10000;

struct Srodowisko {
    QTemporaryDir katalog;

    Srodowisko() {
        const QString plik = katalog.filePath(QStringLiteral("tqklient.mdb"));
        {
            db::Polaczenie p;
            p.otworz(plik, "klucz", true);
            db::ZalozBaze(p);
            db::NaprawBaze(p);
            db::AktualizujWersje(p, [](const QString&) {});
        }
        db::Env().ustawBaze(plik, "klucz");
        QDir(katalog.path()).mkpath(QStringLiteral("wy"));
        QDir(katalog.path()).mkpath(QStringLiteral("tmp"));
        auto& g = G();
        g.KatalogProgramu = katalog.path();
        g.NumerOperatora = 2;
        g.TypAutoryzacji = 1;
        g.TrybPrzelewow = true;
        g.ListaDoWyslania = true;
        g.WyslacZaznaczone = true;
        g.TerminalKlienta = false;
        wypelnij(db::Env().dbBaza());
    }

    static void wypelnij(db::Polaczenie& p) {
        p.BeginTrans();
        QString prawa, wartosci;
        for (int i = 1; i <= 25; ++i) {
            prawa += QStringLiteral(", Prawo%1").arg(i);
            wartosci += QStringLiteral(", 0");
        }
        p.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator%1) VALUES (2, 'OPERATOR'%2)").arg(prawa, wartosci));
        p.wykonaj(QStringLiteral(
            "INSERT INTO Rachunki (Rachunek, Klient, Konto, Wklad, Saldo, Waluta, Odsetki_MA, Odsetki_WN, Prowizja, Rata, "
            "Czas, Modul, Oprocentownie_MA, Oprocentownie_WN, Aktywne, Domyslny, Subkonto, Identyfikator, NrRach) VALUES "
            "('11102010260000042270201111', '0000012345', '2000', 'W01', 0, 'PLN', 0, 0, 0, 0, '10:00:00', 'R', 0, 0, 1, 0, "
            "'0017           ', 'R1', 1)"));
        p.wykonaj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa) VALUES ('10501012', 'ING BANK ŚLĄSKI')"));
        QString kombinacje, zera;
        for (int i = 1; i <= 20; ++i) {
            kombinacje += QStringLiteral(", K%1").arg(i);
            zera += i == 1 ? QStringLiteral(", 1") : QStringLiteral(", 0");
        }
        p.wykonaj(QStringLiteral("INSERT INTO Autoryzacje (Numer, Nazwa, Typx, NrRach%1) VALUES (3, 'ANNA', '48213ABCDEFGHIJKLMNO', 0%2)")
                      .arg(kombinacje, zera));
        auto q = p.przygotuj(QStringLiteral(
            "INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, Tytul_1, Tytul_2, "
            "Rachunek_nadawcy, Rachunek_odbiorcy, Waluta, Bank_1, Bank_2, Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, "
            "Data_przygotowania, Priorytet, Zus, Numer_przelewu, Elixir, Podpis_1, Strona, Operator, Modul_2, Numer_transmisji, "
            "Numer_transmisji_2, Autoryzacje, Statut, Zamknieta, NumerPaczki, Kwota) VALUES "
            "('FIRMA TESTOWA SP. Z O.O.', 'UL. DŁUGA 5', ?, 'UL. ŹRÓDLANA 3, ŁÓDŹ', ?, 'ZA USŁUGI', "
            "'11102010260000042270201111', ?, 'PLN', 'PKO BP', 'ING BANK ŚLĄSKI', 10201026, 10501012, 1, '2026-03-16', "
            "'2026-03-15', 1, ' ', ?, 1, ?, '1', 2, 'R', 0, 0, '03/  ', 1, 1, 0, ?)"));
        for (int n = 1; n <= kPrzelewow; ++n) {
            const qint64 kwota = 100 * (1000 + n);
            const QString odbiorca = QStringLiteral("22105010120000000000%1").arg(n, 6, 10, QLatin1Char('0'));
            const QString podpis = przelewy::KodAutoryzacji(3, QStringLiteral("48213"), n, Kwota::zJednostek(kwota).tekst(2, QLatin1Char('.')),
                                                  QStringLiteral("11102010260000042270201111"), odbiorca, 10201026, 10501012);
            q.reset();
            q.bindAll({QStringLiteral("KONTRAHENT NR %1").arg(n), QStringLiteral("FAKTURA %1/2026").arg(n), odbiorca, n,
                       podpis, kwota});
            q.krok();
        }
        p.CommitTrans();
    }
};

double sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

void BM_PlikPrzelewow(benchmark::State& stan) {
    static Srodowisko srodowisko;
    db::Polaczenie& p = db::Env().dbBaza();
    db::Recordset rs;
    double czasPliku = 0, czasZapytania = 0;
    for (auto _ : stan) {
        stan.PauseTiming();
        p.wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 0"));
        G().LiczbaPrzelewowDoWyslania = 0;
        stan.ResumeTiming();

        auto t = std::chrono::steady_clock::now();
        {
            auto q = p.przygotuj(przelewy::ZapytanieWysylki);
            qint64 suma = 0;
            while (q.krok())
                for (int i = 0; i < q.liczbaKolumn(); ++i) suma += q.wartosc(i).isNull() ? 0 : 1;
            benchmark::DoNotOptimize(suma);
        }
        czasZapytania += sekundy(t);

        t = std::chrono::steady_clock::now();
        przelewy::PrzygotujPrzelewy(p, rs);
        czasPliku += sekundy(t);
        if (G().LiczbaPrzelewowDoWyslania != kPrzelewow) stan.SkipWithError("nie wszystkie przelewy zapisane");
    }
    rs.Close();
    stan.counters["stosunek"] = czasPliku / czasZapytania;
    stan.counters["przelewow_na_s"] = kPrzelewow * double(stan.iterations()) / czasPliku;
}
BENCHMARK(BM_PlikPrzelewow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
