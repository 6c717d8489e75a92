// Stress of the numbering shared by terminals: two (or more) processes on one database
// file take transfer and currency-order numbers as fast as they can, each with its own
// connection. Prints, for each kind, how many numbers were taken, how many were given
// twice and how many takings failed, and how long the slowest single taking waited.
//
//     bench_numeracja [numbers per process and kind, default 12000] [processes, default 2]
//
// Exit code 0 only when nothing was given twice and nothing failed.
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "transfers/Numeracja.h"
#include "NowaBaza.h"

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
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace klient;

qint64 mikrosekundy() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One terminal: takes `ile` numbers of each kind, alternating, and writes one line per
// taking to `wyjscie`: the kind (P transfer, Z order), the number (0: failed) and the
// microseconds it took.
int terminal(const QString& plik, const QString& wyjscie, int ile) {
    G().KatalogProgramu = QFileInfo(plik).absolutePath();
    db::Polaczenie p;
    p.otworz(plik, "klucz");
    QFile f(wyjscie);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    QTextStream out(&f);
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

} // namespace

int main(int argc, char** argv) {
    const int ile = argc > 1 ? std::atoi(argv[1]) : 12000;
    const int procesy = argc > 2 ? std::max(2, std::atoi(argv[2])) : 2;
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("tqklient.mdb"));
    {
        db::Polaczenie p;
        bench::nowaBaza(p, plik);
        p.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
    }
    std::vector<pid_t> dzieci;
    for (int k = 0; k < procesy; ++k) {
        const pid_t pid = ::fork();
        if (pid == 0) _exit(terminal(plik, katalog.filePath(QStringLiteral("terminal%1.txt").arg(k)), ile));
        dzieci.push_back(pid);
    }
    bool wszystkieSkonczone = true;
    for (pid_t pid : dzieci) {
        int stan = 0;
        ::waitpid(pid, &stan, 0);
        wszystkieSkonczone = wszystkieSkonczone && WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
    }

    struct Licznik {
        std::set<qint64> numery;
        long wziete = 0, powtorzone = 0, bledy = 0;
        qint64 najdluzejUs = 0;
    };
    std::map<QString, Licznik> rodzaje;
    for (int k = 0; k < procesy; ++k) {
        QFile f(katalog.filePath(QStringLiteral("terminal%1.txt").arg(k)));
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
            if (numer < 1) ++l.bledy;
            else if (!l.numery.insert(numer).second) ++l.powtorzone;
            rodzaj.clear();
        }
    }
    bool dobrze = wszystkieSkonczone;
    for (const auto& [rodzaj, l] : rodzaje) {
        std::printf("%s: wziete %ld, powtorzone %ld, bledy %ld, najdluzsze oczekiwanie %.1f ms\n",
                    rodzaj == QLatin1String("P") ? "przelewy" : "zlecenia", l.wziete, l.powtorzone, l.bledy,
                    static_cast<double>(l.najdluzejUs) / 1000.0);
        dobrze = dobrze && l.powtorzone == 0 && l.bledy == 0 && l.wziete == static_cast<long>(ile) * procesy;
    }
    std::printf("procesy: %d, %s\n", procesy, dobrze ? "OK" : "BLAD");
    return dobrze ? 0 : 1;
}
