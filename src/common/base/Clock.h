#pragma once
// Today's date and the time of day come only from here, so tests can fix them.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <memory>

namespace klient {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime teraz() const = 0;   // local time
    QDate dzis() const { return teraz().date(); }
    QTime czas() const { return teraz().time(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime teraz() const override { return t_; }
    void ustaw(QDateTime t) { t_ = std::move(t); }
private:
    QDateTime t_;
};

Clock& clock();
void installClock(std::unique_ptr<Clock> c);   // nullptr restores the system clock

// Shorthands in the spirit of Date and Time.
inline QDate Dzis() { return clock().dzis(); }
inline QTime Czas() { return clock().czas(); }
inline QDateTime Teraz() { return clock().teraz(); }

} // namespace klient
