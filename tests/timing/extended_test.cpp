/*
 * Checks the Extended type against values worked out by hand, so no hardware long double is
 * involved. Expected results are mostly built with Exact, and the cases sit on the turning points
 * of the format: ties, the subnormal range, overflow, signed zeros, and the difference between
 * floor and truncation. Where == cannot tell results apart, as with -0 and +0, the sign is asked
 * for separately.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "exact_value.h"
#include "timing/extended.h"

namespace tardimancer::timing {
namespace {

// Hand-worked values of the x87 format, so that a target without it checks the same things the
// comparison with the hardware checks on x86-64.

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// Exponent field 0 has the same scale as field 1, 2^-16382 for the leading bit, so the lowest bit,
// 63 places down, is worth 2^-16445.
Extended Smallest() {
    return Extended::FromFields(false, 0, 1);  // 2^-16445
}

TEST(Extended, RoundsToSixtyFourBitsWithTiesToEven) {
    const Extended one = Exact(1);
    EXPECT_EQ(one + Exact(1, -64), one) << "half a unit above 1, a tie: stays at the even 1";
    EXPECT_EQ(one + Exact(1, -63), Exact(0x8000'0000'0000'0001, -63));
    EXPECT_EQ(Exact(0x8000'0000'0000'0001, -63) + Exact(1, -64), Exact(0x8000'0000'0000'0002, -63))
        << "a tie above an odd value goes up";
    // 0x1000'0000'0000'0001 * 2^-124 is 2^-64 + 2^-124: the tie of the first case plus a trace
    // that must still be seen when the sum is rounded.
    EXPECT_EQ(one + Exact(0x1000'0000'0000'0001, -124), Exact(0x8000'0000'0000'0001, -63))
        << "just above a tie goes up";
    // The deciding bit lies 127 or 128 places down, far below any bit that is kept.
    EXPECT_EQ(one + Exact(0x8000'0000'0000'0001, -127), Exact(0x8000'0000'0000'0001, -63))
        << "just above a tie by 2^-127";
    EXPECT_EQ(one - Exact(0x8000'0000'0000'0001, -128), Exact(kAllOnes, -64))
        << "just below a tie by 2^-128";
    EXPECT_EQ(-one - Exact(1, -64), -one) << "ties to even for negative values too";
    EXPECT_EQ(one - Exact(1, -65), one)
        << "half a unit of the binade below 1: a tie, to the even 1";
    EXPECT_EQ(one - Exact(1, -64), Exact(kAllOnes, -64)) << "below 1 the units are half as large";
    // The exact product is 2^64 - 2 units of 2^64 plus 1, and that remaining 1 is far below half a
    // unit, so it is dropped.
    EXPECT_EQ(Exact(kAllOnes) * Exact(kAllOnes), Exact(kAllOnes - 1, 64))
        << "(2^64 - 1)^2 = 2^128 - 2^65 + 1";
    // The quotient's bits repeat 10 without end; the part cut off is two thirds of a unit, so the
    // final A becomes B.
    EXPECT_EQ(Exact(1) / Exact(3), Exact(0xAAAA'AAAA'AAAA'AAAB, -65));
    EXPECT_EQ(Exact(2) / Exact(3), Exact(0xAAAA'AAAA'AAAA'AAAB, -64));
    EXPECT_EQ(Exact(0x8000'0000'0000'0001) / Exact(2), Exact(0x8000'0000'0000'0001, -1));
}

TEST(Extended, GradualUnderflow) {
    const Extended smallest = Smallest();
    EXPECT_EQ(smallest, Exact(1, -16445));
    EXPECT_EQ(Exact(1, -16446), Exact(0)) << "half the smallest is a tie: to the even 0";
    EXPECT_EQ(Exact(3, -16447), smallest) << "three quarters round up";
    EXPECT_EQ(Exact(3, -16446), Exact(4, -16446)) << "1.5 units: a tie to the even 2";
    EXPECT_EQ(smallest / Exact(2), Exact(0));
    EXPECT_EQ(smallest * Exact(3) / Exact(2), Exact(2, -16445));
    EXPECT_EQ(Exact(1, -16382).BiasedExponent(), 1) << "the smallest normal value";
    EXPECT_EQ(Exact(1, -16383).BiasedExponent(), 0);
    // 2^-16383 is 2^62 units of 2^-16445; bit 63 is clear, so the exponent field stays 0.
    EXPECT_EQ(Exact(1, -16383).Significand(), std::uint64_t{1} << 62);
    // The value is 2^63 - 0.5 units, a tie between the odd 2^63 - 1 and the even 2^63, whose
    // leading bit makes it normal.
    EXPECT_EQ(Exact(kAllOnes, -16446).BiasedExponent(), 1) << "rounds up into the normal range";
    EXPECT_EQ(Exact(1, -16000).Scaled(-445), smallest);
    EXPECT_EQ(Exact(3, -16000).Scaled(-446), Exact(2, -16445));
    EXPECT_TRUE((-smallest / Exact(4)).IsNegative()) << "an underflow to zero keeps the sign";
}

TEST(Extended, OverflowToInfinityAndNotANumber) {
    const Extended largest = Extended::Largest();
    EXPECT_EQ(largest, Exact(kAllOnes, 16384 - 64));
    // The largest value's unit is 2^16320, so 2^16318 is a quarter of it and 2^16319 a half.
    EXPECT_EQ(largest + Exact(1, 16318), largest) << "a quarter unit above";
    EXPECT_TRUE((largest + Exact(1, 16319)).IsInfinite())
        << "half a unit above the odd largest value: a tie, up to 2^16384";
    EXPECT_TRUE((largest * Exact(2)).IsInfinite());
    EXPECT_TRUE((Exact(1) / Exact(1, -16445)).IsInfinite());
    EXPECT_TRUE(Exact(1, 16384).IsInfinite());
    EXPECT_TRUE(Exact(1, 16000).Scaled(384).IsInfinite());
    EXPECT_TRUE((-Exact(1) / Exact(0)).IsInfinite());
    EXPECT_TRUE((-Exact(1) / Exact(0)).IsNegative());
    const Extended infinity = Extended::Infinity();
    EXPECT_TRUE((infinity - infinity).IsNaN());
    EXPECT_TRUE((infinity * Exact(0)).IsNaN());
    EXPECT_TRUE((infinity / infinity).IsNaN());
    EXPECT_TRUE((Exact(0) / Exact(0)).IsNaN());
    EXPECT_EQ(Exact(1) / infinity, Exact(0));
    EXPECT_FALSE(Extended::NotANumber() == Extended::NotANumber());
    // A not-a-number is unordered, so < and >= are both false and neither may be replaced by the
    // negation of the other.
    EXPECT_FALSE(Extended::NotANumber() < Exact(0) || Extended::NotANumber() >= Exact(0));
}

TEST(Extended, SignedZeros) {
    const Extended zero = Exact(0);
    EXPECT_FALSE((Exact(5) - Exact(5)).IsNegative()) << "an exact zero difference is +0";
    // -0 - 0 adds two negative zeros and stays -0; with opposite signs, rounding to nearest gives
    // +0.
    EXPECT_TRUE((-zero - zero).IsNegative());
    EXPECT_FALSE((-zero + zero).IsNegative());
    EXPECT_TRUE((-zero * Exact(3)).IsNegative());
    EXPECT_EQ(-zero, zero);
    EXPECT_FALSE(-zero < zero);
}

TEST(Extended, Ordering) {
    const Extended values[] = {-Extended::Infinity(),
                               -Extended::Largest(),
                               -Exact(1),
                               -Smallest(),
                               Exact(0),
                               Smallest(),
                               Extended::FromFields(false, 0, kAllOnes >> 1),
                               Exact(1, -16382),
                               Exact(1),
                               Exact(0x8000'0000'0000'0001, -63),
                               Extended::Largest(),
                               Extended::Infinity()};
    // Only neighbours are compared, so the table must stay in strictly ascending order.
    for (std::size_t i = 0; i + 1 < std::size(values); ++i) {
        EXPECT_LT(values[i], values[i + 1]) << i;
        EXPECT_GT(values[i + 1], values[i]) << i;
    }
}

TEST(Extended, FloorAndTruncation) {
    struct Case {
        Extended value;
        Extended floor;
        std::int64_t truncated;
    };
    // -2.5 has floor -3 but truncates to -2. For -(2^63 - 0.5) the floor is -2^63 and the
    // truncation -(2^63 - 1), both still within 64 signed bits.
    const Case cases[] = {
        {Exact(5, -1), Exact(2), 2},
        {-Exact(5, -1), -Exact(3), -2},
        {Exact(1, -70), Exact(0), 0},
        {-Exact(1, -70), -Exact(1), 0},
        {Exact(0x8000'0000'0000'0001, -1), Exact(0x4000'0000'0000'0000), 0x4000'0000'0000'0000},
        {-Exact(kAllOnes, -1), -Exact(0x8000'0000'0000'0000), -0x7FFF'FFFF'FFFF'FFFF},
        {Exact(1099511627775), Exact(1099511627775), 1099511627775},
        {-Exact(3, 40), -Exact(3, 40), -(std::int64_t{3} << 40)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.Floor(), c.floor) << testing::PrintToString(c.value);
        EXPECT_EQ(c.value.Truncated(), c.truncated) << testing::PrintToString(c.value);
    }
    // An == with zero would accept +0 here as well.
    EXPECT_TRUE((-Exact(0)).Floor().IsNegative());
}

}  // namespace
}  // namespace tardimancer::timing
