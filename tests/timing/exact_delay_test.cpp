#include "timing/exact_delay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tardimancer::timing {
namespace {

std::int32_t Count(std::string_view clock, std::string_view delay,
                   Rounding rounding = Rounding::Nearest) {
    return CountCycles(ReadDelay(delay), ReadClock(clock), rounding).cycles;
}

// Expected counts worked with Python's fractions: floor(x + 1/2), ceil(x) and floor(x) of
// x = time × clock / 4.
TEST(ExactDelay, CountsAgreeWithRationalArithmetic) {
    const struct {
        const char* clock;
        const char* delay;
        std::int32_t nearest, up, down;  // up 0: refused
    } cases[] = {
        {"6MHz", "100s", 150000000, 150000000, 150000000},
        {"20MHz", "1.5ms", 7500, 7500, 7500},
        {"32.768kHz", "1s", 8192, 8192, 8192},
        {"3.579545MHz", "1s", 894886, 894887, 894886},
        {"48MHz", "10s", 120000000, 120000000, 120000000},
        {"16MHz", "30s", 120000000, 120000000, 120000000},
        {"3.579545MHz", "1ms", 895, 895, 894},
        {"3.579545MHz", "333ms", 297997, 297998, 297997},
        {"32.768kHz", "0.1s", 819, 820, 819},
        {"7.3728MHz", "33us", 61, 61, 60},
        {"19.6608MHz", "2.5us", 12, 13, 12},
        {"1Hz", "6s", 2, 2, 1},  // a tie of 1.5 rounds up
        {"8MHz", "0.0000005s", 1, 1, 1},
        {"8 MHz", "500 ns", 1, 1, 1},
        {"0004.000MHz", "1000.0us", 1000, 1000, 1000},
        {"4MHz", "2147.483647s", 2147483647, 2147483647, 2147483647},
        {"4MHz", "2147.4836474s", 2147483647, 0, 2147483647},  // 0: up goes beyond
        {"4MHz", "7cycles", 7, 7, 7},
        {"1Hz", "7.5cycles", 8, 8, 7},
        {"4MHz", "2147483647cycles", 2147483647, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " " + c.delay);
        EXPECT_EQ(Count(c.clock, c.delay, Rounding::Nearest), c.nearest);
        EXPECT_EQ(Count(c.clock, c.delay, Rounding::Down), c.down);
        if (c.up != 0) {
            EXPECT_EQ(Count(c.clock, c.delay, Rounding::Up), c.up);
        } else {
            EXPECT_THROW(Count(c.clock, c.delay, Rounding::Up), ExactTextError);
        }
    }
}

TEST(ExactDelay, CountsOutsideTheRangeAreRefused) {
    const struct {
        const char* clock;
        const char* delay;
        Rounding rounding;
        const char* message;
    } cases[] = {
        {"12MHz", "100ns", Rounding::Nearest, "comes to 0 cycles (rounded to nearest)"},
        {"0.5MHz", "7us", Rounding::Down, "comes to 0 cycles (rounded down)"},
        {"4MHz", "0s", Rounding::Up, "comes to 0 cycles (rounded up)"},
        {"0Hz", "1s", Rounding::Up, "comes to 0 cycles (rounded up)"},
        {"4MHz", "0.4999cycles", Rounding::Nearest, "comes to 0 cycles (rounded to nearest)"},
        {"4MHz", "2147.483648s", Rounding::Down, "comes to 2147483648 cycles (rounded down)"},
        {"4MHz", "2147.4836475s", Rounding::Nearest,
         "comes to 2147483648 cycles (rounded to nearest)"},
        {"4MHz", "2147483648cycles", Rounding::Down, "comes to 2147483648 cycles"},
        {"999999999999999999999999999999MHz", "999999999999999999999999999999s", Rounding::Nearest,
         "comes to 249999999999999999999999999999500000000000000000000000000000250000 cycles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " " + c.delay);
        try {
            Count(c.clock, c.delay, c.rounding);
            ADD_FAILURE() << "accepted";
        } catch (const ExactTextError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
            EXPECT_TRUE(std::string(e.what()).ends_with("; a routine takes 1 to 2147483647"));
        }
    }
}

TEST(ExactDelay, MalformedTextsNameTheRule) {
    const struct {
        const char* text;
        bool clock;
        const char* message;
    } cases[] = {
        {"", true, "is not a decimal number and Hz, kHz or MHz, like 4MHz"},
        {"MHz", true, "is not a decimal number"},
        {"-4MHz", true, "is not a decimal number"},
        {" 4MHz", true, "is not a decimal number"},
        {".5MHz", true, "has a malformed number"},
        {"4.MHz", true, "has a malformed number"},
        {"1.2.3MHz", true, "has a malformed number"},
        {"4", true, "has no unit: write a decimal number and Hz, kHz or MHz"},
        {"4 ", true, "has no unit"},
        {"4mhz", true,
         "has an unknown unit: write a decimal number and Hz, kHz or MHz, like "
         "4MHz (the case matters)"},
        {"4  MHz", true, "has an unknown unit"},
        {"4MHz ", true, "has an unknown unit"},
        {"4e6Hz", true, "has an unknown unit"},
        {"4ms", true, "has an unknown unit"},
        {"1MHz", false,
         "has an unknown unit: write a decimal number and s, ms, us or ns, or "
         "cycles, like 1.5ms (the case matters)"},
        {"1 sec", false, "has an unknown unit"},
        {"1,5ms", false, "has an unknown unit"},
        {"1234567890123456789012345678901s", false, "has a number of more than 30 digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.clock ? ReadClock(c.text) : ReadDelay(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ExactTextError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
        }
    }
    EXPECT_EQ(ReadDelay("123456789012345678901234567890ns").significand,
              "123456789012345678901234567890");
}

// The figures that tell how a count was reached; their header lines, in each language, are
// held in tests/request/exact_notes_test.cpp.
TEST(ExactDelay, WorksTheRoundedFromAchievedTimeAndErrorFigures) {
    const ExactCount rounded = CountCycles(ReadDelay("1s"), ReadClock("3.579545MHz"),
                                           Rounding::Nearest);
    EXPECT_EQ(rounded.cycles, 894886);
    ASSERT_TRUE(rounded.rounded_from && rounded.achieved);
    EXPECT_EQ(rounded.rounded_from->digits, "894886.25");
    EXPECT_TRUE(rounded.rounded_from->exact);
    EXPECT_EQ(rounded.achieved->digits, "0.999999721");
    EXPECT_FALSE(rounded.achieved->exact);
    EXPECT_EQ(rounded.achieved_unit, "s");
    EXPECT_EQ(rounded.error_cycles.digits, "-0.25");
    EXPECT_EQ(rounded.error_ppm.digits, "-0.279365");
    EXPECT_FALSE(rounded.error_ppm.exact);

    const ExactCount whole = CountCycles(ReadDelay("1.5 ms"), ReadClock("20 MHz"), Rounding::Up);
    EXPECT_EQ(whole.cycles, 7500);
    EXPECT_FALSE(whole.rounded_from);
    EXPECT_EQ(whole.error_cycles.digits, "0");
    EXPECT_TRUE(whole.error_cycles.exact);

    const ExactCount no_clock = CountCycles(ReadDelay("7.5cycles"), std::nullopt,
                                            Rounding::Nearest);
    EXPECT_FALSE(no_clock.achieved);
}

}  // namespace
}  // namespace tardimancer::timing
