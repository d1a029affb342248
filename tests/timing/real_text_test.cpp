#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "timing/number_texts.h"

namespace tardimancer::timing {
namespace {

struct RealCase {
    std::string text;
    Extended value;
};

// Where the digits make an integer below 2^64 and the power of ten is at most 10^27 (both exact),
// the value read is the nearest extended value: what the compiler makes of the same literal.
// The others were worked with exact rational arithmetic, rounding to 64 bits at every step the
// reading takes (10^k itself rounded once).
const RealCase kRealCases[] = {
    {"4", 4.0L},
    {" 4", 4.0L},
    {"     4", 4.0L},
    {"+4", 4.0L},
    {"-4", -4.0L},
    {"4.", 4.0L},
    {"4e0", 4.0L},
    {"4E0", 4.0L},
    {"4.0e+0", 4.0L},
    {".5", 0.5L},
    {"-.5e1", -5.0L},
    {"3.58", 3.58L},
    {"0.032768", 0.032768L},
    {"0.66666667", 0.66666667L},
    {"1e-10", 1e-10L},
    {"1.5e$10", 1.5e16L},
    {"1e-$A", 1e-10L},
    {"1e$FFFFFFFF", 0.1L},  // the exponent is an integer text: a 32-bit pattern, here -1
    {"12345678901234567890e-27", 12345678901234567890e-27L},
    {".", 0.0L},
    {"-.", 0.0L},
    {".e5", 0.0L},
    {"0e4998", 0.0L},
    {"1e100", 0x924d692ca61be758p+269L},
    {"1e-100", 0xdff9772470297ebep-396L},
    {"1e4932", 0xd72cb2a95c7ef6cdp+16320L},
    {"0.001e4935", 0xd72cb2a95c7ef6cdp+16320L},
    {"11.8973e4931", 0xffffeae9b6e28830p+16320L},
    {"123456789012345678901234567890", 0xc77487fb61b9f076p+33L},
    {"0.1234567890123456789012345", 0xfcd6e9ba37b2f8e1p-67L},
    // 4932 nines, rounded at every step, end on the nearest value of 10^4932.
    {std::string(4932, '9'), 0xd72cb2a95c7ef6cdp+16320L},
    {"1" + std::string(4932, '0'), 0xd72cb2a95c7ef6cdp+16320L},
    {"1e-4998", 0.0L},
    {"-1e-4998", 0.0L},
    {"0." + std::string(20000, '0') + "1", 0.0L},
};

class ReadRealTest : public testing::TestWithParam<RealCase> {};

TEST_P(ReadRealTest, ReadsTheValue) {
    const RealCase& c = GetParam();
    EXPECT_EQ(ReadReal(c.text), c.value) << '"' << c.text.substr(0, 40) << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadRealTest, testing::ValuesIn(kRealCases));

TEST(ReadReal, NotARealTextReadsAsZero) {
    const std::string not_real[] = {
        "",
        "   ",
        "4 ",    // trailing blank
        "\t4",   // only the space is skipped
        "3,58",  // decimal comma
        "4MHz",
        "-",
        "+",
        "+-4",
        "E5",
        "-e5",
        "4e",
        "4e+",
        "4e 5",  // no blanks inside
        "4e5 ",
        "4e$",
        "4e1.5",
        "4.5.6",
        "4e5000",
        "1e5000",
        "1e$1388",  // 5000
        "1e-4999",
        "1e4998",  // a valid exponent, but beyond the extended range
        "1e4950",
        "1e4933",
        "1.18974e4932",
        "1" + std::string(4933, '0'),
        "0.0001e4936x",
        "1e99999999999",
        std::string("4\0", 2),
    };
    for (const std::string& text : not_real) {
        EXPECT_EQ(ReadReal(text), 0) << '"' << text.substr(0, 40) << '"';
    }
}

TEST(ReadReal, TooSmallForTheExtendedRangeIsNoError) {
    const Extended tiny = ReadReal("1e-4940");
    EXPECT_GT(tiny, 0);
    EXPECT_LT(tiny, 1e-4930L);
    EXPECT_EQ(ReadReal("1e-4990"), 0);
}

}  // namespace
}  // namespace tardimancer::timing
