/*
 * Splits a long write into a chain of short transactions, feeding the measured time of each
 * portion into the row count of the next. A fixed row count, shared by the whole process, replaces
 * that feedback while it is above zero.
 */
#include "db/PorcjeZapisu.h"

#include "common/base/Clock.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"

#include <QThread>

#include <algorithm>
#include <chrono>

namespace klient::db {
namespace {

int& porcjaStala() {
    static int wierszy = 0;
    return wierszy;
}

constexpr int kPierwszaPorcja = 2000;
constexpr int kNajmniejszaPorcja = 100;
constexpr int kNajwiekszaPorcja = 500000;

// The next portion's rows from the last one's: its rate held to kCzasPorcjiMs, growing
// at most four times at once (a first portion may have met cold pages).
int nastepna(int wierszy, qint64 mikrosekund) {
    // 2000 rows in 100 ms give 5000; in 10 ms they give 50000, cut to 8000 below. The floor of 1
    // µs prevents division by zero.
    const double cel = kCzasPorcjiMs * 1000.0 * wierszy / static_cast<double>(std::max<qint64>(mikrosekund, 1));
    const double ograniczona = std::clamp(cel, wierszy / 4.0, wierszy * 4.0);
    return std::clamp(static_cast<int>(ograniczona), kNajmniejszaPorcja, kNajwiekszaPorcja);
}

} // namespace

void ustawPorcjeZapisu(int wierszy) { porcjaStala() = std::max(0, wierszy); }

void WPorcjach(Polaczenie& p, const std::function<bool(int wierszy)>& porcja,
               const std::function<void()>& poZatwierdzeniu) {
    // Read before the first portion opens its own level; inside a caller's transaction a pause
    // would free no lock.
    const bool zewnetrzna = p.poziomTransakcji() == 0;
    int wierszy = porcjaStala() > 0 ? porcjaStala() : kPierwszaPorcja;
    for (;;) {
        const auto poczatek = std::chrono::steady_clock::now();
        const bool dalej = wTransakcji(p, [&] {
            const bool d = porcja(wierszy);
            punktPrzerwania("porcja-zapisu");
            return d;
        });
        punktPrzerwania("porcja-zapisu-zatwierdzona");
        if (poZatwierdzeniu) poZatwierdzeniu();
        if (!dalej) return;
        // Includes repeated tries and poZatwierdzeniu, so a contended portion can shrink the next
        // one.
        const auto trwala =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - poczatek).count();
        // Read again each round, so a changed setting applies from the next portion.
        wierszy = porcjaStala() > 0 ? porcjaStala() : nastepna(wierszy, trwala);
        if (zewnetrzna) QThread::msleep(static_cast<unsigned long>(std::max(0, clock().pauza(kPrzerwaPorcjiMs))));
    }
}

} // namespace klient::db
