// Reading a dBASE counterparty file of 100,000 records into the counterparties and
// writing it out again, against a bare INSERT and a bare SELECT of the same rows in
// the same run.
//
// Counters of BM_ImportDbf:   stosunek  import time / bare INSERT time;  rekordow_na_s  records read per second
// Counters of BM_EksportDbf:  stosunek  export time / bare SELECT time;  rekordow_na_s  records written per second
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "counterparties/PlikDbf.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "NowaBaza.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <chrono>

using namespace klient;

namespace {

constexpr int kRekordow = 100000;
const QString kBank = QStringLiteral("10201026");

QString nrb(int n) {
    const QString reszta = QStringLiteral("%1").arg(n, 16, 10, QLatin1Char('0'));
    const QString liczba = kBank + reszta + QStringLiteral("252100");
    int r = 0;
    for (const QChar c : liczba) r = (r * 10 + c.digitValue()) % 97;
    return QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0')) + kBank + reszta;
}

struct Srodowisko {
    QTemporaryDir katalog;
    QString dbf;

    Srodowisko() {
        const QString plik = katalog.filePath(QStringLiteral("tqklient.mdb"));
        {
            db::Polaczenie p;
            klient::bench::nowaBaza(p, plik);
            p.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
            p.wykonaj(QStringLiteral("INSERT INTO Banki (Numer, Nazwa) VALUES ('10201026', 'PKO BP')"));
        }
        db::Env().ustawBaze(plik, "klucz");
        G().KatalogProgramu = katalog.path();
        dbf = katalog.filePath(QStringLiteral("kontrah.dbf"));
        DBFHandle h = DBFCreate(QFile::encodeName(dbf).constData());
        for (const auto& [n, w] : {std::pair{"N1", 35}, {"N2", 35}, {"N3", 35}, {"N4", 35}, {"NIP", 11}, {"RACH_OT", 34},
                                   {"BANK_OT", 8}, {"BANK_2", 35}, {"BANK_A2", 35}, {"KRAJ", 23}, {"PESEL", 14}})
            DBFAddField(h, n, FTString, w, 0);
        for (int r = 0; r < kRekordow; ++r) {
            const QByteArray pola[] = {WindowsNaMazovia(QStringLiteral("KONTRAHENT ŁÓDŹ %1").arg(r)),
                                       WindowsNaMazovia(QStringLiteral("UL. ŻÓŁTA %1").arg(r % 100)),
                                       "00-950 WARSZAWA", "", QByteArray::number(1000000000 + r), nrb(r).toLatin1(),
                                       kBank.toLatin1(), "PKO BP", "ID" + QByteArray::number(r), "POLSKA", ""};
            for (int i = 0; i < 11; ++i) DBFWriteStringAttribute(h, r, i, pola[i].constData());
        }
        DBFClose(h);
    }
};

double sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

Srodowisko& srodowisko() {
    static Srodowisko s;
    return s;
}

void BM_ImportDbf(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    db::Polaczenie& p = db::Env().dbBaza();
    double czasImportu = 0, czasInsert = 0;
    for (auto _ : stan) {
        p.wykonaj(QStringLiteral("DELETE FROM Kontrahenci"));
        auto t = std::chrono::steady_clock::now();
        {
            p.BeginTrans();
            auto q = p.przygotuj(QStringLiteral(
                "INSERT INTO Kontrahenci (Nazwa_1, Nazwa_2, Nazwa_3, Rachunek, NIP, Bank_otrzymujacy, Bank_1, Bank_2, Kraj, "
                "Typ, Numer_kontrahenta, Zus, Data) VALUES (?, ?, ?, ?, ?, ?, 'PKO BP', ?, 'POLSKA', 0, ?, 0, '2026-03-15')"));
            for (int r = 0; r < kRekordow; ++r) {
                q.reset();
                q.bindAll({QStringLiteral("KONTRAHENT ŁÓDŹ %1").arg(r), QStringLiteral("UL. ŻÓŁTA %1").arg(r % 100),
                           QStringLiteral("00-950 WARSZAWA"), nrb(r), QString::number(1000000000 + r), kBank,
                           QStringLiteral("ID%1").arg(r), r + 1});
                q.krok();
            }
            p.CommitTrans();
        }
        czasInsert += sekundy(t);
        p.wykonaj(QStringLiteral("DELETE FROM Kontrahenci"));
        t = std::chrono::steady_clock::now();
        const auto w = kontrahenci::ImportujDbf(p, s.dbf);
        czasImportu += sekundy(t);
        if (w.wczytano != kRekordow) stan.SkipWithError("nie wszystkie rekordy wczytane");
    }
    stan.counters["stosunek"] = czasImportu / czasInsert;
    stan.counters["rekordow_na_s"] = kRekordow * double(stan.iterations()) / czasImportu;
}
BENCHMARK(BM_ImportDbf)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EksportDbf(benchmark::State& stan) {
    Srodowisko& s = srodowisko();
    db::Polaczenie& p = db::Env().dbBaza();
    if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci")).toInt() != kRekordow) kontrahenci::ImportujDbf(p, s.dbf);
    const QString cel = s.katalog.filePath(QStringLiteral("eksport.dbf"));
    double czasEksportu = 0, czasSelect = 0;
    for (auto _ : stan) {
        auto t = std::chrono::steady_clock::now();
        {
            auto q = p.przygotuj(QStringLiteral(
                "SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Bank_otrzymujacy, Rachunek, Bank_1, NIP, PESEL, Bank_2, Kraj "
                "FROM Kontrahenci WHERE Typ = 0 ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"));
            qint64 suma = 0;
            while (q.krok())
                for (int i = 0; i < q.liczbaKolumn(); ++i) suma += q.tekst(i).size();
            benchmark::DoNotOptimize(suma);
        }
        czasSelect += sekundy(t);
        t = std::chrono::steady_clock::now();
        if (kontrahenci::EksportujDbf(p, cel) != kRekordow) stan.SkipWithError("nie wszystkie rekordy zapisane");
        czasEksportu += sekundy(t);
    }
    stan.counters["stosunek"] = czasEksportu / czasSelect;
    stan.counters["rekordow_na_s"] = kRekordow * double(stan.iterations()) / czasEksportu;
}
BENCHMARK(BM_EksportDbf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
