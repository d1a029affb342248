#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "timing/number_texts.h"
#include "timing/real48.h"

namespace tardimancer::timing {
namespace {

struct PeriodCase {
    const char* what;
    Real48 value;
    std::string text;
};

Real48 Fields(bool negative, std::uint8_t exponent, std::uint64_t significand) {
    return Real48::FromFields(negative, exponent, significand);
}

// Texts worked from the exact decimal value of each 48-bit real with Python's decimal module:
// 18 significant digits (ties to even), then 8 decimals (first dropped digit 5 or more: up).
const PeriodCase kPeriodCases[] = {
    {"zero", Real48{}, "0.00000000"},
    {"one", Fields(false, 129, 0), "1.00000000"},
    {"minus three", Fields(true, 130, std::uint64_t{1} << 38), "-3.00000000"},
    {"2^-9 = 0.001953125: a tie at the 8th decimal goes away from zero", Fields(false, 120, 0),
     "0.00195313"},
    {"-2^-9", Fields(true, 120, 0), "-0.00195313"},
    {"2^30 + 2^-9 has 19 digits, the last a 5: to even at 18 digits", Fields(false, 159, 1),
     "1073741824.00195312"},
    {"9.999999996 stored: the carry runs into the integer part", Fields(false, 132, 0x1ffffffeed),
     "10.00000000"},
    {"-0.000000001 stored keeps its sign", Fields(true, 99, 0x9705f4137), "-0.00000000"},
    {"smallest magnitude", Fields(false, 1, 0), "0.00000000"},
    {"smallest negative magnitude", Fields(true, 1, 0), "-0.00000000"},
    {"2^100: digits beyond the 18th become zeros", Fields(false, 229, 0),
     "1267650600228229400000000000000.00000000"},
    {"largest below 10^36: still fixed", Fields(false, 248, 0x4097ce7bc9),
     "999999999999966543000000000000000000.00000000"},
    {"smallest from 10^36: scientific", Fields(false, 248, 0x4097ce7bca),
     " 1.00000000000117547E+0036"},
    {"largest", Fields(false, 255, 0x7fffffffff), " 1.70141183460314489E+0038"},
    {"largest negative", Fields(true, 255, 0x7fffffffff), "-1.70141183460314489E+0038"},
    {"2^126", Fields(false, 255, 0), " 8.50705917302346159E+0037"},
};

class PeriodTextTest : public testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodTextTest, WritesTheText) {
    const PeriodCase& c = GetParam();
    EXPECT_EQ(PeriodText(c.value), c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodTextTest, testing::ValuesIn(kPeriodCases));

TEST(CycleText, PlainDecimal) {
    EXPECT_EQ(CycleText(0), "0");
    EXPECT_EQ(CycleText(1000), "1000");
    EXPECT_EQ(CycleText(-1000), "-1000");
    EXPECT_EQ(CycleText(2147483647), "2147483647");
    EXPECT_EQ(CycleText(-2147483647 - 1), "-2147483648");
}

}  // namespace
}  // namespace tardimancer::timing
