// Stress of the numbering shared by terminals: several processes on one database file take
// transfer and currency-order numbers as fast as they can, each with its own connection.
// Every round runs twice, interleaved: with the turn file, and the same work without it
// (a folder stands where the file would be, so the terminals number under the database's
// lock alone). Prints, for each run and kind, how many numbers were taken, how many were
// given twice and how many takings failed, the median and the longest single taking; at the
// end the medians of the rounds.
//
//     bench_numeracja [numbers per process and kind, default 2000] [processes, default 3]
//                     [rounds, default 3]
//
// Exit code 0 only when nothing was given twice and nothing failed with the turn file.
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "transfers/Numeracja.h"
#include "NowaBaza.h"
#include "Porownanie.h"
#include "Terminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace klient;

using bench::mikrosekundy;

// One terminal: takes `ile` numbers of each kind, alternating, and writes one line per
// taking to `wyjscie`: the kind (P transfer, Z order), the number (0: failed) and the
// microseconds it took.
int terminal(const QString& plik, const QString& wyjscie, int ile) {
    bench::Terminal terminal(plik, wyjscie);
    if (!terminal.otwarty()) return 2;
    db::Polaczenie& p = terminal.p;
    QTextStream& out = terminal.out;
    for (int i = 0; i < ile; ++i) {
        qint64 t = mikrosekundy();
        const int przelew = przelewy::DajNumerPrzelewu(p);
        out << "P " << przelew << ' ' << (mikrosekundy() - t) << '\n';
        t = mikrosekundy();
        int zlecenie = 0;
        try {
            zlecenie = przelewy::DajNumerZlecenia(p);
        } catch (...) {
        }
        out << "Z " << zlecenie << ' ' << (mikrosekundy() - t) << '\n';
    }
    return 0;
}

struct Wynik {
    bool dobrze = true;
    double medianaMs = 0, najdluzejMs = 0;
    double naSekunde = 0;   // numbers of all terminals a second of the run
};

// One run: `procesy` terminals on a new database in `katalog`, with the turn file or not.
Wynik przebieg(const QString& katalog, int ile, int procesy, bool zKolejka) {
    const QString plik = katalog + QStringLiteral("/tqklient.mdb");
    {
        db::Polaczenie p;
        bench::nowaBaza(p, plik);
        p.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
    }
    if (!zKolejka) QDir().mkpath(plik + QStringLiteral(".numery"));
    const qint64 start = mikrosekundy();
    std::vector<pid_t> dzieci;
    for (int k = 0; k < procesy; ++k) {
        const pid_t pid = ::fork();
        if (pid == 0) _exit(terminal(plik, katalog + QStringLiteral("/terminal%1.txt").arg(k), ile));
        dzieci.push_back(pid);
    }
    bool wszystkieSkonczone = true;
    for (pid_t pid : dzieci) {
        int stan = 0;
        ::waitpid(pid, &stan, 0);
        wszystkieSkonczone = wszystkieSkonczone && WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
    }
    const double sekundy = static_cast<double>(mikrosekundy() - start) / 1e6;

    struct Licznik {
        std::set<qint64> numery;
        long wziete = 0, powtorzone = 0, bledy = 0;
        qint64 najdluzejUs = 0;
    };
    std::map<QString, Licznik> rodzaje;
    std::vector<double> czasy;
    for (int k = 0; k < procesy; ++k) {
        QFile f(katalog + QStringLiteral("/terminal%1.txt").arg(k));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QTextStream in(&f);
        QString rodzaj;
        qint64 numer = 0, us = 0;
        while (!in.atEnd()) {
            in >> rodzaj >> numer >> us;
            if (rodzaj.isEmpty()) break;
            Licznik& l = rodzaje[rodzaj];
            ++l.wziete;
            l.najdluzejUs = std::max(l.najdluzejUs, us);
            czasy.push_back(static_cast<double>(us) / 1000.0);
            if (numer < 1) ++l.bledy;
            else if (!l.numery.insert(numer).second) ++l.powtorzone;
            rodzaj.clear();
        }
    }
    Wynik w;
    w.dobrze = wszystkieSkonczone;
    for (const auto& [rodzaj, l] : rodzaje) {
        std::printf("  %s %s: wziete %ld, powtorzone %ld, bledy %ld, najdluzsze oczekiwanie %.1f ms\n",
                    zKolejka ? "z kolejka " : "bez kolejki", rodzaj == QLatin1String("P") ? "przelewy" : "zlecenia",
                    l.wziete, l.powtorzone, l.bledy, static_cast<double>(l.najdluzejUs) / 1000.0);
        w.dobrze = w.dobrze && l.powtorzone == 0 && l.bledy == 0 && l.wziete == static_cast<long>(ile) * procesy;
        w.najdluzejMs = std::max(w.najdluzejMs, static_cast<double>(l.najdluzejUs) / 1000.0);
    }
    w.medianaMs = bench::mediana(czasy);
    w.naSekunde = static_cast<double>(czasy.size()) / sekundy;
    std::printf("  %s: mediana %.3f ms na numer, najdluzej %.1f ms, %.0f numerow na s\n", zKolejka ? "z kolejka " : "bez kolejki",
                w.medianaMs, w.najdluzejMs, w.naSekunde);
    return w;
}

} // namespace

int main(int argc, char** argv) {
    const int ile = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int procesy = argc > 2 ? std::max(2, std::atoi(argv[2])) : 3;
    const int rundy = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    std::vector<double> mediany[2], najdluzej[2], naSekunde[2];
    bool dobrze = true;
    for (int r = 0; r < rundy; ++r) {
        std::printf("runda %d\n", r + 1);
        // The order alternates so that neither kind always runs on a warmer machine.
        for (int i = 0; i < 2; ++i) {
            const bool zKolejka = (r + i) % 2 == 0;
            QTemporaryDir katalog;
            const Wynik w = przebieg(katalog.path(), ile, procesy, zKolejka);
            mediany[zKolejka].push_back(w.medianaMs);
            najdluzej[zKolejka].push_back(w.najdluzejMs);
            naSekunde[zKolejka].push_back(w.naSekunde);
            if (zKolejka) dobrze = dobrze && w.dobrze;
        }
    }
    std::printf("procesy: %d, rundy: %d\n", procesy, rundy);
    for (int k : {1, 0})
        std::printf("%s mediana %.3f ms na numer, najdluzsze oczekiwanie %.1f ms (mediana rund), %.1f ms (najgorsza), "
                    "%.0f numerow na s\n",
                    k ? "z kolejka:  " : "bez kolejki:", bench::mediana(mediany[k]), bench::mediana(najdluzej[k]),
                    *std::max_element(najdluzej[k].begin(), najdluzej[k].end()), bench::mediana(naSekunde[k]));
    std::printf("%s\n", dobrze ? "OK" : "BLAD");
    return dobrze ? 0 : 1;
}
