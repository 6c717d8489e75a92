#pragma once
// Money, exact: an amount is a whole number of ten-thousandths (the scale of the
// currency columns the program inherited). Never a double.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace klient {

class Kwota {
public:
    static constexpr std::int64_t Skala = 10000;

    constexpr Kwota() = default;
    static constexpr Kwota zJednostek(std::int64_t j) { Kwota k; k.j_ = j; return k; }
    static constexpr Kwota zGroszy(std::int64_t gr) { return zJednostek(gr * 100); }
    static constexpr Kwota zZlotych(std::int64_t zl) { return zJednostek(zl * Skala); }

    // Reads "1234,56", "-1234.5", " 12 345,00 ", "1.234,56" is refused (one separator only).
    // Up to four decimals; blanks and non-breaking spaces between digit groups are ignored.
    static std::optional<Kwota> zTekstu(const QString& tekst);

    constexpr std::int64_t jednostki() const { return j_; }
    // Whole grosze, rounded half away from zero.
    std::int64_t grosze() const;
    Kwota zaokraglona(int miejsc = 2) const;   // rounded half away from zero to `miejsc` decimals

    // Plain text with `miejsc` decimals and the given separator, no grouping: "-1234,50".
    QString tekst(int miejsc = 2, QChar separator = QLatin1Char(',')) const;

    constexpr Kwota operator-() const { return zJednostek(-j_); }
    constexpr Kwota operator+(Kwota o) const { return zJednostek(j_ + o.j_); }
    constexpr Kwota operator-(Kwota o) const { return zJednostek(j_ - o.j_); }
    constexpr Kwota& operator+=(Kwota o) { j_ += o.j_; return *this; }
    constexpr Kwota& operator-=(Kwota o) { j_ -= o.j_; return *this; }
    constexpr auto operator<=>(const Kwota&) const = default;
    constexpr bool jestZero() const { return j_ == 0; }

private:
    std::int64_t j_ = 0;
};

} // namespace klient
