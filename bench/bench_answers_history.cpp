// Importing the bank's history file (wyciagi.dbf) of 50 accounts: lines per second of
// the import against a bare prepared INSERT loop of the same rows, at 10k, 100k and 1M
// lines (the import should stay linear). The loop neither reads, cuts nor checks for
// duplicates, so the ratio overstates the import's own cost.
#include "answers/Historia.h"
#include "common/base/StronyKodowe.h"
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "db/ZalozBaze.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace klient;

namespace {

constexpr int kRachunkow = 50;

struct Baza {
    QTemporaryDir katalog;
    db::Polaczenie db;
    Baza() {
        db.otworz(katalog.path() + QStringLiteral("/bench.db"), "klucz", true);
        db::ZalozBaze(db);
        db::NaprawBaze(db);
        db::AktualizujWersje(db, [](const QString&) {});
    }
};

QString linia(int i) {
    const int rach = 1 + i % kRachunkow;
    const QString data = QDate(2025, 1, 1).addDays(i / (kRachunkow * 20)).toString(QStringLiteral("yyyyMMdd"));
    QStringList f(41);
    f[1] = data; f[2] = QStringLiteral("11"); f[3] = QString::number(i % 2); f[4] = QStringLiteral("%1.%2").arg(i % 5000).arg(i % 100, 2, 10, QLatin1Char('0'));
    f[5] = QStringLiteral("%1.00").arg(i); f[7] = QStringLiteral("0.00"); f[8] = QStringLiteral("0.00"); f[10] = data;
    f[13] = QStringLiteral("?"); f[14] = QString::number(rach); f[15] = QStringLiteral("12"); f[16] = QStringLiteral("D%1").arg(i);
    f[21] = QStringLiteral("A"); f[22] = QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE"); f[26] = QStringLiteral("SPÓŁKA Z O.O.");
    f[30] = QStringLiteral("FAKTURA %1, ZAPŁATA").arg(i); f[34] = QStringLiteral("11102010260000042270201111");
    f[35] = QStringLiteral("77102010260000042270207777"); f[36] = QStringLiteral("PLN"); f[40] = QStringLiteral("T");
    QStringList w;
    for (int k = 0; k < 41; ++k) w << ((k >= 22 && k <= 35) ? QLatin1Char('"') + f[k] + QLatin1Char('"') : f[k]);
    return w.join(QLatin1Char(',')) + QLatin1Char(',');
}

QString plikHistorii(const QString& katalog, int ile) {
    const QString sciezka = katalog + QStringLiteral("/wyciagi%1.dbf").arg(ile);
    QFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < ile; ++i) f.write(WindowsNaMazovia(linia(i)) + "\r\n");
    return sciezka;
}

void BM_ImportHistorii(benchmark::State& st) {
    Baza b;
    const int ile = static_cast<int>(st.range(0));
    const QString plik = plikHistorii(b.katalog.path(), ile);
    zwrotne::Postep postep;
    for (auto _ : st) {
        zwrotne::StanObrobki s(b.db, postep);
        s.numerTransmisji = 1;
        s.celPostepu = 85;
        db::Transakcja t(b.db);
        zwrotne::Aktualizujwyciagi2(s, plik);
        t.zatwierdz();
        st.PauseTiming();
        b.db.wykonaj(QStringLiteral("DELETE FROM Wyciagi"));
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * ile);
}

// The same rows, already cut, through one prepared INSERT.
void BM_GoleInserty(benchmark::State& st) {
    Baza b;
    const int ile = static_cast<int>(st.range(0));
    for (auto _ : st) {
        db::Transakcja t(b.db);
        db::Zapytanie z = b.db.przygotuj(QStringLiteral(
            "INSERT INTO Wyciagi (Rachunek, Kwota, Waluta, Saldo, KwotaProwizji, Odsetki_MA, Odsetki_WN, Numer_wyc, Przekroj, "
            "Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Tytul_1, Rachunek_nadawcy, Rachunek_odbiorcy, Prowizja, Data_ksiegowania, "
            "Data_waluty, Typ_operacji, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, NrRach, DataNadania, MPS, Rodzaj, "
            "Ksiegowany) VALUES (?,?,'PLN',?,0,0,0,12,'A','PRZEDSIĘBIORSTWO HANDLOWE','SPÓŁKA Z O.O.',?,"
            "'11102010260000042270201111','77102010260000042270207777',0,?,?,11,1,?,'0000000000',?,?,'','','T')"));
        for (int i = 0; i < ile; ++i) {
            const QDate d = QDate(2025, 1, 1).addDays(i / (kRachunkow * 20));
            z.bindAll({QStringLiteral("11102010260000042270201111"), qint64(i % 5000) * 10000, qint64(i) * 10000,
                       QStringLiteral("FAKTURA %1, ZAPŁATA").arg(i), d, d, QStringLiteral("D%1").arg(i), 1 + i % kRachunkow, d});
            z.krok();
            z.reset();
        }
        t.zatwierdz();
        st.PauseTiming();
        b.db.wykonaj(QStringLiteral("DELETE FROM Wyciagi"));
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * ile);
}

BENCHMARK(BM_ImportHistorii)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GoleInserty)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
