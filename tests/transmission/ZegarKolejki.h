#pragma once
// A clock for the session tests that orders the session's pauses among themselves. Its
// pauses pass at once, as the fixed clock's do, until the test holds them: from then on
// each timer started for a pause is parked (it runs for weeks) and the test fires the one
// due first (`odpal`), the clock moving on to its moment. So "the tick of the next attempt
// comes before the processing" is a fact of the test, not a race against real time.
#include "common/base/Clock.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace klient::test {

class ZegarKolejki final : public Clock {
public:
    // A parked timer runs for this plus the number of its pause: the number finds it again.
    static constexpr int Odlozona = 1'000'000'000;

    QDateTime teraz() const override { return QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)).addMSecs(t_); }
    void czekaj(int ms) override {
        if (ms <= 0) return;
        t_ += ms;
        QCoreApplication::processEvents();
    }
    int pauza(int ms) override {
        ms = std::max(ms, 0);
        if (!wstrzymane_) {
            t_ += ms;
            return 0;
        }
        odlozone_.append({t_ + ms, ++nr_});
        return Odlozona + nr_;
    }

    // From now on the pauses wait for `odpal`.
    void wstrzymaj() { wstrzymane_ = true; }

    // Fires the parked pause due first among the timers of `wlasciciel` that still wait
    // for one; false when none waits.
    bool odpal(const QObject& wlasciciel) {
        QHash<qint64, QTimer*> czekajace;
        for (QTimer* t : wlasciciel.findChildren<QTimer*>())
            if (t->isActive() && t->interval() > Odlozona) czekajace.insert(t->interval() - Odlozona, t);
        const Pauza* pierwsza = nullptr;
        for (const Pauza& p : odlozone_)
            if (czekajace.contains(p.nr) && (!pierwsza || p.termin < pierwsza->termin)) pierwsza = &p;
        if (!pierwsza) return false;
        QTimer* t = czekajace.value(pierwsza->nr);
        t_ = std::max(t_, pierwsza->termin);
        odlozone_.removeIf([nr = pierwsza->nr](const Pauza& p) { return p.nr == nr; });
        t->stop();
        QMetaObject::invokeMethod(t, "timeout");
        return true;
    }

private:
    struct Pauza {
        qint64 termin;
        qint64 nr;
    };
    qint64 t_ = 0;
    qint64 nr_ = 0;
    bool wstrzymane_ = false;
    QList<Pauza> odlozone_;
};

} // namespace klient::test
