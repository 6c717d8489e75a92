// Statement files against their floor: MT940, SIMP and ELIXIR-O of one account at 10k, 30k
// and 100k operations, and the batches MT940, SIMP and ELIXIR-O (the mass payments, a folder
// per account) of the last 2 and 6 accounts (19k and 56k operations) and of all 20 (300k).
//
// The path of one account writes the file from the account's history as the window holds it
// (the result set over the window's query, opened once before the timing: saving a statement
// does not read the history again). Its floor does the same work but the lines: it walks the
// rows the window holds, reads the 27 columns the writers read, each by its type, and writes
// the same bytes (those the path wrote, cut into one piece a row) through a file put in place
// whole, handed to the file some 64 KB at a time as the path hands its lines. The batch's
// path reads every account's history itself; its floor, the I/O floor, steps through the same
// query reading every column of every row and writes the same bytes the same way. The files are compared. Iterations alternate which of the two runs first.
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
const QString kZapytanie = QStringLiteral(
    "SELECT Wyciagi.* FROM Wyciagi WHERE (NrRach = ? AND data_ksiegowania >= ? AND data_ksiegowania <= ?) "
    "ORDER BY Data_ksiegowania, Numer");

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

// `bajty` handed to a file the way the path's output hands its lines: a row's piece after
// another, written whenever 64 KB are held.
class Porcje {
public:
    Porcje(QSaveFile& f, const QByteArray& bajty, qsizetype wierszy)
        : f_(f), bajty_(bajty), krok_(bajty.size() / std::max<qsizetype>(1, wierszy)) {}
    void wiersz() {
        zapisane_ += krok_;
        if (zapisane_ - wypisane_ >= 65536) wypisz();
    }
    void koniec() {
        zapisane_ = bajty_.size();
        wypisz();
    }

private:
    void wypisz() {
        f_.write(bajty_.constData() + wypisane_, zapisane_ - wypisane_);
        wypisane_ = zapisane_;
    }
    QSaveFile& f_;
    const QByteArray& bajty_;
    const qsizetype krok_;
    qsizetype zapisane_ = 0, wypisane_ = 0;
};

// The floor of one account's file: the same query stepped through, every column of every
// row read, and `bajty` written a row's piece after another to a file put in place whole.
void podloga(int nr, const QByteArray& bajty, const QString& sciezka) {
    QSaveFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    auto q = db::Env().dbBaza().przygotuj(kZapytanie);
    q.bindAll({nr, kOd.toString(Qt::ISODate), kDo.toString(Qt::ISODate)});
    Porcje porcje(f, bajty, wierszyRachunku(nr));
    qint64 suma = 0;
    while (q.krok()) {
        for (int i = 0; i < q.liczbaKolumn(); ++i) suma += q.bajty(i) + (q.dane(i) ? 1 : 0);
        porcje.wiersz();
    }
    porcje.koniec();
    benchmark::DoNotOptimize(suma);
    f.commit();
}

// The floor of one account's file from the window's rows: every row of the set walked, the
// columns the writers read each read by its type, `bajty` written a row's piece after another.
void podlogaOkna(db::Recordset& rs, const QByteArray& bajty, const QString& sciezka) {
    static const K kwoty[] = {K::Kwota, K::Saldo};
    static const K daty[] = {K::DataKsiegowania, K::DataNadania, K::DataWaluty};
    static const K liczby[] = {K::TypOperacji, K::NumerWyc};
    auto miejsca = [&](std::initializer_list<K> k) {
        std::vector<int> m;
        for (const K p : k) m.push_back(rs.indeksPola(QLatin1String(nazwaKolumny(p))));
        return m;
    };
    std::vector<int> teksty;
    for (int k = 0; k < static_cast<int>(K::Liczba); ++k) {
        const K p = static_cast<K>(k);
        if (std::find(std::begin(kwoty), std::end(kwoty), p) == std::end(kwoty) &&
            std::find(std::begin(daty), std::end(daty), p) == std::end(daty) &&
            std::find(std::begin(liczby), std::end(liczby), p) == std::end(liczby))
            teksty.push_back(rs.indeksPola(QLatin1String(nazwaKolumny(p))));
    }
    const std::vector<int> mk = miejsca({K::Kwota, K::Saldo}), md = miejsca({K::DataKsiegowania, K::DataNadania, K::DataWaluty}),
                           ml = miejsca({K::TypOperacji, K::NumerWyc});
    QSaveFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    Porcje porcje(f, bajty, rs.RecordCount());
    qint64 suma = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        for (const int i : teksty) suma += rs.tekst(i).size();
        for (const int i : mk) suma += rs.jestNull(i) ? 0 : rs.kwota(i).jednostki();
        for (const int i : md) suma += rs.data(i).day();
        for (const int i : ml) suma += rs.jestNull(i) ? 0 : rs.liczba(i);
        porcje.wiersz();
    }
    porcje.koniec();
    benchmark::DoNotOptimize(suma);
    f.commit();
}

QByteArray zawartosc(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    sciezka(f, rs, konto, plikP);
    const QByteArray bajty = zawartosc(plikP);
    porownaj(stan, wierszyRachunku(nr), [&] { sciezka(f, rs, konto, plikP); }, [&] { podlogaOkna(rs, bajty, plikB); },
             [&] { return bench::odciskPliku(plikP) == bench::odciskPliku(plikB); });
    stan.SetLabel(f == MT940 ? "MT940" : f == SIMP ? "SIMP" : "ELIXIR-O");
}
BENCHMARK(BM_JedenRachunek)
    ->ArgsProduct({{MT940, SIMP, ELIXIR}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
    wsad();
    std::vector<QByteArray> bajty;
    qint64 wierszy = 0;
    for (int nr = pierwszy; nr <= kRachunkow; ++nr) {
        bajty.push_back(zawartosc(katP + QLatin1Char('/') + nazwa(nr)));
        wierszy += wierszyRachunku(nr);
    }
    auto podlogi = [&](int nr) { return katB + QStringLiteral("/%1.txt").arg(nr); };
    porownaj(
        stan, wierszy, wsad,
        [&] {
            for (int nr = pierwszy; nr <= kRachunkow; ++nr) podloga(nr, bajty[nr - pierwszy], podlogi(nr));
        },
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
    ->Iterations(3);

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
