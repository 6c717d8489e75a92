#include "common/base/Clock.h"

namespace klient {
namespace {
class SystemClock final : public Clock {
public:
    QDateTime teraz() const override { return QDateTime::currentDateTime(); }
};
std::unique_ptr<Clock>& slotClock() {
    static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
    return c;
}
} // namespace

Clock& clock() { return *slotClock(); }
void installClock(std::unique_ptr<Clock> c) { slotClock() = c ? std::move(c) : std::make_unique<SystemClock>(); }

} // namespace klient
