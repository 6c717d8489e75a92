/*
 * Supplies random bytes through one replaceable generator. The slot starts with the kernel's,
 * installRandom swaps it, and ponizej draws through the virtual wypelnij, so it follows whichever
 * generator it is called on.
 */
#include "common/base/Random.h"

#include <sys/random.h>
#include <cerrno>
#include <stdexcept>

namespace klient {
namespace {
class OsRandom final : public Random {
public:
    void wypelnij(std::uint8_t* buf, std::size_t n) override {
        while (n > 0) {
            // getrandom may give fewer bytes than asked for, so the loop moves on by what came.
            ssize_t r = ::getrandom(buf, n, 0);
            if (r < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error("getrandom failed");
            }
            buf += r;
            n -= static_cast<std::size_t>(r);
        }
    }
};
std::unique_ptr<Random>& slotRandom() {
    static std::unique_ptr<Random> r = std::make_unique<OsRandom>();
    return r;
}
} // namespace

std::uint32_t Random::ponizej(std::uint32_t n) {
    // Rejection sampling keeps the distribution uniform.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % n);
    // For n = 10 the limit is 4294967290; the values from there up are drawn again.
    for (;;) {
        std::uint32_t v;
        wypelnij(reinterpret_cast<std::uint8_t*>(&v), sizeof v);
        if (v < limit) return v % n;
    }
}

// Each step yields eight bytes, lowest first, and a remainder is dropped.
void SeededRandom::wypelnij(std::uint8_t* buf, std::size_t n) {
    while (n > 0) {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        for (int i = 0; i < 8 && n > 0; ++i, --n) *buf++ = static_cast<std::uint8_t>(z >> (8 * i));
    }
}

Random& random() { return *slotRandom(); }
void installRandom(std::unique_ptr<Random> r) { slotRandom() = r ? std::move(r) : std::make_unique<OsRandom>(); }

} // namespace klient
