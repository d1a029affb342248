#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
    {"zero", 0.0L, false, 0, 0},
    {"negative zero has no form of its own", -0.0L, false, 0, 0},
    {"one", 1.0L, false, 129, 0},
    {"minus one", -1.0L, true, 129, 0},
    {"three", 3.0L, false, 130, std::uint64_t{1} << 38},
    {"smallest magnitude", 0x1p-128L, false, 1, 0},
    {"smallest negative magnitude", -0x1p-128L, true, 1, 0},
    {"just below the smallest: 0, although rounding would reach 2^-128", 0x1p-128L * (1 - 0x1p-64L),
     false, 0, 0},
    {"far below the smallest", 0x1p-16000L, false, 0, 0},
    {"largest", 0x1p127L - 0x1p87L, false, 255, 0x7F'FFFF'FFFF},
    {"largest negative", -(0x1p127L - 0x1p87L), true, 255, 0x7F'FFFF'FFFF},
    {"just below the overflow tie rounds down to the largest", 0x1p127L - 0x1p86L - 0x1p63L, false,
     255, 0x7F'FFFF'FFFF},
    {"first dropped bit 1 (a tie): away from zero", 1 + 0x1p-40L, false, 129, 1},
    {"a tie on a negative value: away from zero", -(1 + 0x1p-40L), true, 129, 1},
    {"a tie above an odd last bit: still up", 1 + 0x1p-39L + 0x1p-40L, false, 129, 2},
    {"first dropped bit 0, all the rest 1: down", 1 + 0x1p-40L - 0x1p-63L, false, 129, 0},
    {"rounding carries into the exponent", 2 - 0x1p-40L, false, 130, 0},
    {"rounding carries out of the smallest binade", 0x1p-127L - 0x1p-168L, false, 2, 0},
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
        0x1p127L,
        -0x1p127L,
        0x1p127L - 0x1p86L,         // first dropped bit 1: rounds up to 2^127
        0x1p127L * (1 - 0x1p-64L),  // the largest extended value below 2^127
        std::numeric_limits<Extended>::max(),
        std::numeric_limits<Extended>::infinity(),
        -std::numeric_limits<Extended>::infinity(),
    };
    for (const Extended value : too_large) {
        EXPECT_THROW(StoreReal(value), OverflowFault) << static_cast<double>(value);
    }
}

TEST(StoreReal, RefusesNotANumber) {
    EXPECT_THROW(StoreReal(std::numeric_limits<Extended>::quiet_NaN()), InvalidOperationFault);
}

TEST(Real48, ConvertsBackExactly) {
    EXPECT_EQ(Real48{}.ToExtended(), 0);
    EXPECT_EQ(Real48::FromFields(false, 129, 0).ToExtended(), 1);
    EXPECT_EQ(Real48::FromFields(true, 130, std::uint64_t{1} << 38).ToExtended(), -3);
    EXPECT_EQ(Real48::FromFields(false, 1, 0).ToExtended(), 0x1p-128L);
    EXPECT_EQ(Real48::FromFields(false, 255, 0x7F'FFFF'FFFF).ToExtended(), 0x1p127L - 0x1p87L);
    EXPECT_EQ(Real48::FromFields(false, 129, 1).ToExtended(), 1 + 0x1p-39L);
    EXPECT_EQ(Real48::FromFields(true, 1, 0x7F'FFFF'FFFF).ToExtended(), -(0x1p-127L - 0x1p-167L));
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
