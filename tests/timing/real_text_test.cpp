#include <gtest/gtest.h>

#include <string>

#include "exact_value.h"
#include "timing/number_texts.h"
#include "timing/real48.h"

namespace tardimancer::timing {
namespace {

struct RealCase {
    std::string text;
    Extended value;
};

// Where the digits make an integer below 2^64 and the power of ten is at most 10^27 (both exact),
// the value read is the nearest extended value of the text (Python's fractions, rounded to 64
// bits). The others were worked with exact rational arithmetic, rounding to 64 bits at every
// step the reading takes (10^k itself rounded once).
const RealCase kRealCases[] = {
    {"4", Exact(4)},
    {" 4", Exact(4)},
    {"     4", Exact(4)},
    {"+4", Exact(4)},
    {"-4", -Exact(4)},
    {"4.", Exact(4)},
    {"4e0", Exact(4)},
    {"4E0", Exact(4)},
    {"4.0e+0", Exact(4)},
    {".5", Exact(1, -1)},
    {"-.5e1", -Exact(5)},
    {"3.58", Exact(0x1ca3d70a3d70a3d7, -59)},
    {"0.032768", Exact(0x431bde82d7b634db, -67)},
    {"0.66666667", Exact(0xaaaaaab8fbb496cb, -64)},
    {"1e-10", Exact(0xdbe6fecebdedd5bf, -97)},
    {"1.5e$10", Exact(15'000'000'000'000'000)},
    {"1e-$A", Exact(0xdbe6fecebdedd5bf, -97)},
    // The exponent is an integer text: a 32-bit pattern, here -1.
    {"1e$FFFFFFFF", Exact(0xcccccccccccccccd, -67)},
    {"12345678901234567890e-27", Exact(0xd418deb98d144a21, -90)},
    {".", Exact(0)},
    {"-.", Exact(0)},
    {".e5", Exact(0)},
    {"0e4998", Exact(0)},
    {"1e100", Exact(0x924d692ca61be758, 269)},
    {"1e-100", Exact(0xdff9772470297ebe, -396)},
    {"1e4932", Exact(0xd72cb2a95c7ef6cd, 16320)},
    {"0.001e4935", Exact(0xd72cb2a95c7ef6cd, 16320)},
    {"11.8973e4931", Exact(0xffffeae9b6e28830, 16320)},
    {"123456789012345678901234567890", Exact(0xc77487fb61b9f076, 33)},
    {"0.1234567890123456789012345", Exact(0xfcd6e9ba37b2f8e1, -67)},
    // 4932 nines, rounded at every step, end on the nearest value of 10^4932.
    {std::string(4932, '9'), Exact(0xd72cb2a95c7ef6cd, 16320)},
    {"1" + std::string(4932, '0'), Exact(0xd72cb2a95c7ef6cd, 16320)},
    {"1e-4998", Exact(0)},
    {"-1e-4998", Exact(0)},
    {"0." + std::string(20000, '0') + "1", Exact(0)},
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
        EXPECT_EQ(ReadReal(text), Extended{}) << '"' << text.substr(0, 40) << '"';
    }
}

// The limit is on the exponent as written, not on the value: 4998 digits after the point make
// the text's value 1 whatever the exponent, and only the exponent decides.
TEST(ReadReal, ExponentLimitIs4998AsWritten) {
    const std::string one_at = "0." + std::string(4997, '0') + "1e";
    EXPECT_EQ(ReadReal(one_at + "4998"), Exact(1));
    EXPECT_EQ(ReadReal(one_at + "4999"), Exact(0));
    EXPECT_EQ(ReadReal(one_at + "$1386"), Exact(1));  // 4998 as a hexadecimal exponent
    EXPECT_EQ(ReadReal(one_at + "$1387"), Exact(0));
    EXPECT_EQ(ReadReal("1" + std::string(4998, '0') + "e-4998"), Exact(0)) << "beyond the range";
    EXPECT_EQ(ReadReal("1" + std::string(4932, '0') + "e-4932"), Exact(1));
}

// 1e-166: 10^166 rounded once to 64 bits (0xada72ccc20054aea * 2^488), then 1 divided by it and
// rounded again; worked with Python's fractions, it lands on the nearest value of 10^-166.
TEST(ReadReal, OneETheMinus166) {
    const Extended value = ReadReal("1e-166");
    EXPECT_EQ(value, Exact(0xbcb2b812db11a5de, -615));
    EXPECT_TRUE(StoreReal(value).IsZero()) << "below the 48-bit range";
    EXPECT_EQ(ReadReal("-1e-166"), -Exact(0xbcb2b812db11a5de, -615));
}

TEST(ReadReal, TooSmallForTheExtendedRangeIsNoError) {
    const Extended tiny = ReadReal("1e-4940");
    EXPECT_GT(tiny, Extended{});
    EXPECT_LT(tiny, Exact(0xedf240a7ec18e59d, -16441));  // 1e-4930
    EXPECT_EQ(ReadReal("1e-4990"), Extended{});
}

}  // namespace
}  // namespace tardimancer::timing
