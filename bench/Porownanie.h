#pragma once
// What a benchmark needs to compare a path with its baseline fairly: the median of the
// timings, and digests of the rows a query gives and of a file's bytes, so that a bench
// checks that the path and its baseline produced the same result before it prints a ratio.
#include "db/Polaczenie.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace klient::bench {

// The arguments of a comparison of paths: [rows = operacji] [pairs = par] [cases = przypadki,
// comma-separated], each with its default where it is not given.
struct Argumenty {
    int operacji, par;
    QStringList przypadki;
    Argumenty(int argc, char** argv, int operacjiDomyslnie, int parDomyslnie, const char* przypadkiDomyslnie)
        : operacji(argc > 1 ? std::atoi(argv[1]) : operacjiDomyslnie), par(argc > 2 ? std::atoi(argv[2]) : parDomyslnie),
          przypadki(QString::fromLatin1(argc > 3 ? argv[3] : przypadkiDomyslnie).split(QLatin1Char(','))) {}
};

inline double sekundyOd(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

// The CPU time of the process so far, user and system, in seconds: on a machine shared with
// other work, a ratio of CPU times is not skewed by the waits for a core.
inline double czasCpu() {
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double mediana(std::vector<double> t) {
    if (t.empty()) return 0;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A digest of every value of every row the query gives, in its order (NULL told apart
// from an empty text), and the number of rows.
inline QByteArray odciskWierszy(const db::Polaczenie& p, const QString& sql, const QVariantList& parametry = {}) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    auto q = p.przygotuj(sql);
    q.bindAll(parametry);
    qint64 wierszy = 0;
    while (q.krok()) {
        ++wierszy;
        for (int i = 0; i < q.liczbaKolumn(); ++i) {
            if (q.jestNull(i)) {
                h.addData(QByteArrayView("\x01", 1));
            } else {
                h.addData(QByteArrayView(q.dane(i), q.bajty(i)));
                h.addData(QByteArrayView("\x00", 1));
            }
        }
    }
    return h.result().toHex() + '/' + QByteArray::number(wierszy);
}

// The first rows the query gives, as text: what a bench prints when two results differ.
inline QString poczatekWierszy(const db::Polaczenie& p, const QString& sql, int ile = 2) {
    auto q = p.przygotuj(sql);
    QStringList wiersze;
    while (wiersze.size() < ile && q.krok()) {
        QStringList w;
        for (int i = 0; i < q.liczbaKolumn(); ++i) w << (q.jestNull(i) ? QStringLiteral("NULL") : q.tekst(i));
        wiersze << w.join(QLatin1Char('|'));
    }
    return wiersze.join(QLatin1Char('\n'));
}

inline QByteArray odciskPliku(const QString& plik) {
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}

// Where two files part: their sizes and the bytes around the first difference, printed
// when a path and its baseline wrote different files.
inline void pokazRoznicePlikow(const QString& program, const QString& bazowa) {
    QFile a(program), b(bazowa);
    const QByteArray x = a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    const QByteArray y = b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
    qsizetype i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    const qsizetype od = std::max<qsizetype>(0, i - 60);
    qWarning("program %lld B, bazowa %lld B, pierwsza różnica na %lld:\n%s\n%s", qint64(x.size()), qint64(y.size()), qint64(i),
             x.mid(od, 160).constData(), y.mid(od, 160).constData());
}

// Stops the benchmark when the path and its baseline did not produce the same thing.
inline bool takSamo(benchmark::State& stan, const QByteArray& program, const QByteArray& bazowa, const char* co) {
    if (program == bazowa && !program.isEmpty()) return true;
    stan.SkipWithError(co);
    return false;
}

} // namespace klient::bench
