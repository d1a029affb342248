#include <gtest/gtest.h>

#include <cstdint>

#include "exact_value.h"
#include "timing/faults.h"
#include "timing/real48.h"

namespace tardimancer::timing {
namespace {

struct StoreCase {
    const char* what;
    Extended value;
    bool negative;
    std::uint8_t exponent;
    std::uint64_t significand;
};

// Fields worked by hand: value = 2^(exponent - 129) * (1 + significand / 2^39).
const StoreCase kStoreCases[] = {
    {"zero", Exact(0), false, 0, 0},
    {"negative zero has no form of its own", -Exact(0), false, 0, 0},
    {"one", Exact(1), false, 129, 0},
    {"minus one", -Exact(1), true, 129, 0},
    {"three", Exact(3), false, 130, std::uint64_t{1} << 38},
    {"smallest magnitude", Exact(1, -128), false, 1, 0},
    {"smallest negative magnitude", -Exact(1, -128), true, 1, 0},
    {"just below the smallest: 0, although rounding would reach 2^-128",
     Exact(0xFFFF'FFFF'FFFF'FFFF, -128 - 64), false, 0, 0},
    {"far below the smallest", Exact(1, -16000), false, 0, 0},
    {"largest", Exact(0xFF'FFFF'FFFF, 87), false, 255, 0x7F'FFFF'FFFF},
    {"largest negative", -Exact(0xFF'FFFF'FFFF, 87), true, 255, 0x7F'FFFF'FFFF},
    {"just below the overflow tie rounds down to the largest",
     Exact(0xFFFF'FFFF'FF7F'FFFF, 63),  // 2^127 - 2^86 - 2^63
     false, 255, 0x7F'FFFF'FFFF},
    {"first dropped bit 1 (a tie): away from zero", Exact(0x100'0000'0001, -40), false, 129, 1},
    {"a tie on a negative value: away from zero", -Exact(0x100'0000'0001, -40), true, 129, 1},
    {"a tie above an odd last bit: still up", Exact(0x100'0000'0003, -40), false, 129, 2},
    {"first dropped bit 0, all the rest 1: down", Exact(0x8000'0000'007F'FFFF, -63), false, 129, 0},
    {"rounding carries into the exponent", Exact(0x1FF'FFFF'FFFF, -40), false, 130, 0},
    {"rounding carries out of the smallest binade", Exact(0x1FF'FFFF'FFFF, -168), false, 2, 0},
};

class StoreRealTest : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreRealTest, GivesTheFields) {
    const StoreCase& c = GetParam();
    const Real48 stored = StoreReal(c.value);
    EXPECT_EQ(stored.IsNegative(), c.negative) << c.what;
    EXPECT_EQ(stored.Exponent(), c.exponent) << c.what;
    EXPECT_EQ(stored.StoredSignificand(), c.significand) << c.what;
    EXPECT_EQ(stored, Real48::FromFields(c.negative, c.exponent, c.significand)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreRealTest, testing::ValuesIn(kStoreCases));

TEST(StoreReal, OverflowsFromTwoToThe127AfterRounding) {
    const Extended too_large[] = {
        Exact(1, 127),
        -Exact(1, 127),
        Exact(0x1FF'FFFF'FFFF, 86),  // 2^127 - 2^86, first dropped bit 1: rounds up to 2^127
        Exact(0xFFFF'FFFF'FFFF'FFFF, 127 - 64),  // the largest extended value below 2^127
        Extended::Largest(),
        Extended::Infinity(),
        -Extended::Infinity(),
    };
    for (const Extended& value : too_large) {
        EXPECT_THROW(StoreReal(value), OverflowFault) << testing::PrintToString(value);
    }
}

TEST(StoreReal, RefusesNotANumber) {
    EXPECT_THROW(StoreReal(Extended::NotANumber()), InvalidOperationFault);
}

TEST(Real48, ConvertsBackExactly) {
    EXPECT_EQ(Real48{}.ToExtended(), Exact(0));
    EXPECT_EQ(Real48::FromFields(false, 129, 0).ToExtended(), Exact(1));
    EXPECT_EQ(Real48::FromFields(true, 130, std::uint64_t{1} << 38).ToExtended(), -Exact(3));
    EXPECT_EQ(Real48::FromFields(false, 1, 0).ToExtended(), Exact(1, -128));
    EXPECT_EQ(Real48::FromFields(false, 255, 0x7F'FFFF'FFFF).ToExtended(),
              Exact(0xFF'FFFF'FFFF, 87));  // 2^127 - 2^87
    EXPECT_EQ(Real48::FromFields(false, 129, 1).ToExtended(), Exact(0x80'0000'0001, -39));
    EXPECT_EQ(Real48::FromFields(true, 1, 0x7F'FFFF'FFFF).ToExtended(),
              -Exact(0xFF'FFFF'FFFF, -167));  // -(2^-127 - 2^-167)
}

TEST(Real48, StoresWhatItConvertsTo) {
    const Real48 samples[] = {
        Real48::FromFields(false, 1, 0),
        Real48::FromFields(true, 1, 0x7F'FFFF'FFFF),
        Real48::FromFields(false, 129, 0x5555555),
        Real48::FromFields(true, 200, 0x40'0000'0001),
        Real48::FromFields(false, 255, 0x7F'FFFF'FFFF),
    };
    for (const Real48& sample : samples) {
        EXPECT_EQ(StoreReal(sample.ToExtended()), sample);
    }
}

TEST(Real48, FromFieldsWithExponentZeroIsZero) {
    EXPECT_EQ(Real48::FromFields(true, 0, 12345), Real48{});
    EXPECT_TRUE(Real48::FromFields(true, 0, 12345).IsZero());
    EXPECT_FALSE(Real48::FromFields(true, 0, 12345).IsNegative());
}

}  // namespace
}  // namespace tardimancer::timing
