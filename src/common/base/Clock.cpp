/*
 * Supplies the time and the pauses through one replaceable clock, a SystemClock until another is
 * installed. The system clock really waits, while FixedClock only moves its stored time forward.
 */
#include "common/base/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace klient {
namespace {

// The system's zone, when it gives the same offset now as the system's local time.
QTimeZone strefaSystemu() {
    QTimeZone strefa = QTimeZone::systemTimeZone();
    const QDateTime lokalny = QDateTime::currentDateTime();
    // An invalid zone is returned on a mismatch, and teraz then takes the system's local time on
    // each call.
    if (!strefa.isValid() || strefa.offsetFromUtc(lokalny) != lokalny.offsetFromUtc()) return QTimeZone();
    return strefa;
}

std::unique_ptr<Clock>& slotClock() {
    static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
    return c;
}

} // namespace

SystemClock::SystemClock() : strefa_(strefaSystemu()) {}

SystemClock::SystemClock(QTimeZone strefa) : strefa_(std::move(strefa)) {}

QDateTime SystemClock::teraz() const {
    if (!strefa_.isValid()) return QDateTime::currentDateTime();
    return QDateTime::currentDateTimeUtc().toTimeZone(strefa_);
}

void Clock::czekaj(int ms) {
    if (ms <= 0) return;
    if (!QCoreApplication::instance()) {
        // An event loop needs an application object, so without one the thread sleeps.
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec();
}

void FixedClock::czekaj(int ms) {
    if (ms <= 0) return;
    // The time moves before the events run, so their handlers already see the end of the wait.
    t_ = t_.addMSecs(ms);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

int FixedClock::pauza(int ms) {
    if (ms > 0) t_ = t_.addMSecs(ms);
    return 0;
}

Clock& clock() { return *slotClock(); }
void installClock(std::unique_ptr<Clock> c) { slotClock() = c ? std::move(c) : std::make_unique<SystemClock>(); }

} // namespace klient
