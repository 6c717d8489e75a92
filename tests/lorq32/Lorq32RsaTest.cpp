// The RSA forwards: modular powers of RSA numbers, primes and key pairs.
#include "Wspolne.h"

using namespace lorq32test;

namespace {

// BN_check_prime gives 1 for a probable prime, 0 for a composite and -1 on error, so comparing
// with 1 counts an error as not prime.
bool pierwsza(const Liczba& l) {
    Bn b = wartosc(l);
    return BN_check_prime(b.get(), nullptr, nullptr) == 1;
}

} // namespace

TEST(Lorq32Rsa, ModularPowerOfSmallNumbers) {
    const Liczba podstawa = liczba(std::uint64_t(4)), wykladnik = liczba(std::uint64_t(13)),
                 modul = liczba(std::uint64_t(497));
    Liczba wynik{};
    ASSERT_EQ(mtohmodn(wynik.data(), podstawa.data(), wykladnik.data(), modul.data()), 0);
    // 4^13 = 67,108,864 = 135,027 * 497 + 445.
    EXPECT_EQ(wynik, liczba(std::uint64_t(445)));
    Liczba maly{};
    // Here the exponent is a plain integer, not a digit array; the result must be the same.
    ASSERT_EQ(spmtohmodn(maly.data(), podstawa.data(), 13, modul.data(), 0), 0);
    EXPECT_EQ(maly, wynik);

    Liczba zly = podstawa;
    // Element 0 is the digit count, and 129 digits are more than the function accepts.
    zly[0] = 129;
    EXPECT_EQ(mtohmodn(wynik.data(), zly.data(), wykladnik.data(), modul.data()), -1);
    const Liczba zero{};
    EXPECT_EQ(mtohmodn(wynik.data(), podstawa.data(), wykladnik.data(), zero.data()), -1);
}

TEST(Lorq32Rsa, SignatureOfA16DigitNumberComesBackWithItsCount) {
    // The MAC number and the key message: 16 digits whose last digit is zero.
    const auto& k = kluczBanku();
    // Two 16-bit digits of 1 make 65,536 + 1 = 65,537, whichever digit comes first.
    Liczba e{};
    e[0] = 2;
    e[1] = 1;
    e[2] = 1;
    for (const std::uint32_t wzor : {0x0000u, 0x1234u, 0xFFFFu}) {
        Liczba m{};
        m[0] = 16;
        // The mask keeps each digit within 16 bits: 0xFFFF + 977 wraps to 976. m[16] stays zero,
        // and comparing whole arrays below demands the count 16 back, not a count shortened by
        // that zero digit.
        for (int i = 1; i <= 15; ++i) m[i] = static_cast<std::int32_t>((wzor + 977u * i) & 0xFFFF);
        Liczba podpis{}, powrot{};
        ASSERT_EQ(mtohmodn(podpis.data(), m.data(), k.ld.data(), k.ln.data()), 0);
        ASSERT_EQ(mtohmodn(powrot.data(), podpis.data(), e.data(), k.ln.data()), 0);
        EXPECT_EQ(powrot, m) << wzor;
    }
}

TEST(Lorq32Rsa, PrimesAndKeyPairs) {
    Liczba p{}, q{};
    ASSERT_EQ(normalprime(p.data(), 64, 0), 0);
    EXPECT_TRUE(pierwsza(p));
    EXPECT_EQ(BN_num_bits(wartosc(p).get()), 64);

    ASSERT_EQ(strongprime(p.data(), 64, 0, 0, 0, 0), 0);
    EXPECT_TRUE(pierwsza(p));
    // p is odd, so shifting right by one gives (p - 1) / 2, which has to be prime as well.
    Bn polowa = wartosc(p);
    BN_rshift1(polowa.get(), polowa.get());
    EXPECT_EQ(BN_check_prime(polowa.get(), nullptr, nullptr), 1);

    Liczba e{}, n{}, d{};
    e[0] = 2;
    e[1] = 1;
    e[2] = 1;
    ASSERT_EQ(srsakey(e.data(), n.data(), d.data(), p.data(), q.data(), 512), 0);
    // 512 bits are 32 digits of 16 bits.
    EXPECT_EQ(n[0], 32);
    Bn iloczyn(BN_new());
    BN_CTX* ctx = BN_CTX_new();
    BN_mul(iloczyn.get(), wartosc(p).get(), wartosc(q).get(), ctx);
    BN_CTX_free(ctx);
    EXPECT_EQ(BN_cmp(iloczyn.get(), wartosc(n).get()), 0);
    EXPECT_TRUE(pierwsza(p));

    // Sizes of 100 and 4096 bits are both refused.
    EXPECT_EQ(srsakey(e.data(), n.data(), d.data(), p.data(), q.data(), 100), -1);
    EXPECT_EQ(srsakey(e.data(), n.data(), d.data(), p.data(), q.data(), 4096), -1);
}
