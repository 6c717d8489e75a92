#pragma once
// Today's date and the time of day come only from here, so tests can fix them; and so
// does every pause of the program that waits for time to pass, so that tests do not sleep.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <memory>

namespace klient {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime teraz() const = 0;   // local time
    QDate dzis() const { return teraz().date(); }
    QTime czas() const { return teraz().time(); }
    // Waits `ms` milliseconds letting the program's events run (the windows stay alive):
    // a nested event loop, or a plain sleep where there is no application.
    virtual void czekaj(int ms);
    // A pause of `ms` milliseconds that a timer is to run for (the pacing of a link):
    // the milliseconds the timer runs. The system clock gives them all.
    virtual int pauza(int ms) { return ms; }
};

// The system's clock: the time now in the system's time zone. The zone is read once, when
// the clock is made: asking the system for local time checks the zone's file on every
// call, and the time is read once a row in long runs. A zone this clock cannot read (or
// one that does not give the system's local offset now) leaves it asking the system
// each time. `strefa` makes a clock of another zone.
class SystemClock final : public Clock {
public:
    SystemClock();
    explicit SystemClock(QTimeZone strefa);
    QDateTime teraz() const override;
    // The zone the clock keeps; invalid when it asks the system each time.
    const QTimeZone& strefa() const { return strefa_; }
private:
    QTimeZone strefa_;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime teraz() const override { return t_; }
    void ustaw(QDateTime t) { t_ = std::move(t); }
    // The wait passes at once: the clock moves on by `ms` and the pending events run once.
    void czekaj(int ms) override;
    // The pause passes at once: the clock moves on by `ms` and the timer runs for none.
    int pauza(int ms) override;
private:
    QDateTime t_;
};

Clock& clock();
void installClock(std::unique_ptr<Clock> c);   // nullptr restores the system clock

// Shorthands in the spirit of Date and Time.
inline QDate Dzis() { return clock().dzis(); }
inline QTime Czas() { return clock().czas(); }
inline QDateTime Teraz() { return clock().teraz(); }
inline void CzekajMs(int ms) { clock().czekaj(ms); }

} // namespace klient
