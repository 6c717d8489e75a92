#pragma once
// Salts, keys and fillers: the OS generator in the program, a seeded one in tests.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace klient {

class Random {
public:
    virtual ~Random() = default;
    virtual void wypelnij(std::uint8_t* buf, std::size_t n) = 0;
    QByteArray bajty(std::size_t n) {
        QByteArray b(static_cast<qsizetype>(n), '\0');
        wypelnij(reinterpret_cast<std::uint8_t*>(b.data()), n);
        return b;
    }
    // Uniform in [0, n), n > 0.
    std::uint32_t ponizej(std::uint32_t n);
};

// Deterministic generator for tests (splitmix64).
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : s_(seed) {}
    void wypelnij(std::uint8_t* buf, std::size_t n) override;
private:
    std::uint64_t s_;
};

Random& random();
void installRandom(std::unique_ptr<Random> r);   // nullptr restores the OS generator

} // namespace klient
