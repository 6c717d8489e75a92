// Writing the outgoing transfers file (with its ELIXIR-O companion, every check, the
// signature check and the -1 marks, in one transaction) for 10,000 marked transfers,
// against a bare loop doing the same work in the same run: the same SELECT, the same
// UPDATEs of the same columns and the same file bytes written, in one transaction. Every
// iteration is a first send: the columns the send fills are emptied before it. Before the
// ratio is printed the two results are compared: the columns the send writes in every row
// and the bytes of both files must be the same.
//
// Counters of BM_PlikPrzelewow (medians of the iterations):
//   stosunek        time of the file run / time of the bare loop
//   przelewow_na_s  transfers written per second
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "NowaBaza.h"
#include "Porownanie.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/PlikPrzelewow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace klient;

namespace {

constexpr int kPrzelewow = 10000;

struct Srodowisko {
    QTemporaryDir katalog;

    Srodowisko() {
        klient::bench::nowaBazaWspolna(katalog.path());
        QDir(katalog.path()).mkpath(QStringLiteral("wy"));
        QDir(katalog.path()).mkpath(QStringLiteral("tmp"));
        auto& g = G();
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
        klient::bench::wstawOperatora(p, 2, QStringLiteral("OPERATOR"), false);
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

using bench::mediana;
using bench::sekundyOd;

// The rows as before their first send: the columns the send fills are empty.
void przedPierwszaWysylka(db::Polaczenie& p) {
    p.wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = 0, Klient = NULL, Konto = NULL, Subkonto = NULL,"
                             " Wklad = NULL, NrRach = NULL, Bank_nadawca = 0, Bank_odbiorca = 0"));
}

QByteArray zawartosc(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same work without the checks: the SELECT, one UPDATE a row of the columns the send
// writes, and the bytes of both files written, in one transaction.
void golaPetla(db::Polaczenie& p, const QByteArray& plikBanku, const QByteArray& plikElixir, const QString& katalog) {
    p.BeginTrans();
    auto q = p.przygotuj(przelewy::ZapytanieWysylki);
    auto u = p.przygotuj(QStringLiteral("UPDATE Przelewy SET Klient = ?, Konto = ?, Subkonto = ?, Wklad = ?, NrRach = ?,"
                                        " Bank_nadawca = ?, Bank_odbiorca = ?, Numer_transmisji = -1 WHERE Numer_przelewu = ?"));
    const int kolumna = [&] {
        for (int i = 0; i < q.liczbaKolumn(); ++i)
            if (q.nazwaKolumny(i).compare(QLatin1String("Numer_przelewu"), Qt::CaseInsensitive) == 0) return i;
        return 0;
    }();
    QFile banku(katalog + QStringLiteral("/gola_banku.bin")), elixir(katalog + QStringLiteral("/gola_elixir.bin"));
    banku.open(QIODevice::WriteOnly | QIODevice::Truncate);
    elixir.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const qsizetype krokBanku = plikBanku.size() / kPrzelewow, krokElixir = plikElixir.size() / kPrzelewow;
    int n = 0;
    while (q.krok()) {
        u.reset();
        u.bindAll({QStringLiteral("0000012345"), QStringLiteral("2000"), QStringLiteral("0017"),
                   QStringLiteral("W01"), 1, 10201026, 10501012, q.wartosc(kolumna)});
        u.krok();
        banku.write(plikBanku.constData() + n * krokBanku, krokBanku);
        elixir.write(plikElixir.constData() + n * krokElixir, krokElixir);
        ++n;
    }
    // What the even steps leave over: the files' last bytes.
    banku.write(plikBanku.constData() + n * krokBanku, plikBanku.size() - n * krokBanku);
    elixir.write(plikElixir.constData() + n * krokElixir, plikElixir.size() - n * krokElixir);
    banku.close();
    elixir.close();
    p.CommitTrans();
}

const QString kWynikWysylki = QStringLiteral(
    "SELECT Numer_przelewu, Klient, Konto, Subkonto, Wklad, NrRach, Bank_nadawca, Bank_odbiorca, Numer_transmisji "
    "FROM Przelewy ORDER BY Numer_przelewu");

void BM_PlikPrzelewow(benchmark::State& stan) {
    static Srodowisko srodowisko;
    db::Polaczenie& p = db::Env().dbBaza();
    db::Recordset rs;
    std::vector<double> czasyPliku, czasyPetli;
    QByteArray plikBanku, plikElixir;
    for (auto _ : stan) {
        stan.PauseTiming();
        przedPierwszaWysylka(p);
        G().LiczbaPrzelewowDoWyslania = 0;
        stan.ResumeTiming();

        auto t = std::chrono::steady_clock::now();
        przelewy::PrzygotujPrzelewy(p, rs);
        czasyPliku.push_back(sekundyOd(t));
        if (G().LiczbaPrzelewowDoWyslania != kPrzelewow) stan.SkipWithError("nie wszystkie przelewy zapisane");
        rs.Close();

        stan.PauseTiming();
        plikBanku = zawartosc(przelewy::PlikPrzelewowDlaBanku(G().PlikNaDyskietke));
        plikElixir = zawartosc(przelewy::PlikElixirWysylki());
        const QByteArray wierszePliku = bench::odciskWierszy(p, kWynikWysylki);
        const QString poczatekPliku = bench::poczatekWierszy(p, kWynikWysylki);
        przedPierwszaWysylka(p);
        t = std::chrono::steady_clock::now();
        golaPetla(p, plikBanku, plikElixir, srodowisko.katalog.path());
        czasyPetli.push_back(sekundyOd(t));
        const QString katalog = srodowisko.katalog.path();
        const bool zgodne = bench::takSamo(stan, bench::odciskWierszy(p, kWynikWysylki), wierszePliku, "inne wiersze niż w pętli") &&
                            bench::takSamo(stan, bench::odciskPliku(katalog + QStringLiteral("/gola_banku.bin")),
                            bench::odciskPliku(przelewy::PlikPrzelewowDlaBanku(G().PlikNaDyskietke)), "inny plik banku") &&
                            bench::takSamo(stan, bench::odciskPliku(katalog + QStringLiteral("/gola_elixir.bin")),
                            bench::odciskPliku(przelewy::PlikElixirWysylki()), "inny plik ELIXIR");
        if (!zgodne)
            qWarning("program:\n%s\npętla:\n%s", qPrintable(poczatekPliku), qPrintable(bench::poczatekWierszy(p, kWynikWysylki)));
        stan.ResumeTiming();
        if (!zgodne) break;
    }
    stan.counters["stosunek"] = mediana(czasyPliku) / mediana(czasyPetli);
    stan.counters["przelewow_na_s"] = kPrzelewow / mediana(czasyPliku);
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
