#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"

namespace tardimancer::timing {
namespace {

struct PeriodCase {
    std::string frequency;
    std::string period;
};

// 4 / F worked by hand and rounded at the 8th decimal.
const PeriodCase kPeriodCases[] = {
    {"4", "1.00000000"},
    {"20", "0.20000000"},
    {"32", "0.12500000"},
    {"12", "0.33333333"},
    {"3.58", "1.11731844"},
    {"0.032768", "122.07031250"},
    {"0.004", "1000.00000000"},
    {"-4", "-1.00000000"},
    {"6", "0.66666667"},
    {"3", "1.33333333"},
    {"3.", "1.33333333"},
    {"3.5", "1.14285714"},
    {" 8", "0.50000000"},
    {"4e-30", "1000000000000687660000000000000.00000000"},
    {"1e-36", " 4.00000000000470188E+0036"},
    // A frequency that reads as 0 gives the period 0.
    {"0", "0.00000000"},
    {"", "0.00000000"},
    {"abc", "0.00000000"},
    {"4 ", "0.00000000"},
    {"1e-39", "0.00000000"},
    {"-1e-39", "0.00000000"},
};

class CalculatePeriodTest : public testing::TestWithParam<PeriodCase> {};

TEST_P(CalculatePeriodTest, GivesThePeriodText) {
    const PeriodCase& c = GetParam();
    EXPECT_EQ(PeriodText(CalculatePeriod(c.frequency)), c.period) << '"' << c.frequency << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculatePeriodTest, testing::ValuesIn(kPeriodCases));

TEST(CalculatePeriod, ZeroFrequencyGivesTheZeroReal) {
    EXPECT_TRUE(CalculatePeriod("0").IsZero());
    EXPECT_TRUE(CalculatePeriod("1e-39").IsZero());
}

TEST(CalculatePeriod, OverflowsForFrequenciesOrPeriodsTooLargeToStore) {
    // 1e-38 is storable, but its period 4e38 is not.
    for (const char* frequency : {"1e39", "-1e39", "1e4000", "1e-38", "-1e-38", "2e-38"}) {
        EXPECT_THROW(CalculatePeriod(frequency), OverflowFault) << frequency;
    }
    EXPECT_NO_THROW(CalculatePeriod("2.4e-38"));  // period 1.67e38, just storable
}

struct CycleCase {
    std::string time;
    std::string period;
    std::int32_t cycles;
};

// T / P * 1000, worked by hand, the ties and bounds checked with exact rational arithmetic.
const CycleCase kCycleCases[] = {
    {"1", "1.00000000", 1000},
    {"10", "1.00000000", 10000},
    {"0", "1.00000000", 0},
    {"", "1.00000000", 0},
    {"-1", "1.00000000", -1000},
    {"2147483", "1.00000000", 2147483000},
    {"-2147483", "1.00000000", -2147483000},
    {"1", "-1.00000000", -1000},
    {"2.5", "1000.00000000", 2},
    {"3.5", "1000.00000000", 4},
    {"-2.5", "1000.00000000", -2},
    {"-3.5", "1000.00000000", -4},
    {"2.6", "1000.00000000", 3},
    {"2.4", "1000.00000000", 2},
    {"-2147483647.5", "1000", -2147483647 - 1},  // a tie to the even bound
    {"-2147483648.5", "1000", -2147483647 - 1},
    {"2147483641.5", "1000", 2147483642},
    {"2147483640.5", "1000", 2147483640},
    {"2147483646.5", "1000", 2147483647},  // no tie: the division leaves a trace above .5
    {"100000", "0.66666667", 149999999},   // 149999999.25
    {"1000", "1.11731844", 895000},        // 894999.9966...
    {"200000", "1.11731844", 178999999},   // 178999999.3...
};

class CalculateCyclesTest : public testing::TestWithParam<CycleCase> {};

TEST_P(CalculateCyclesTest, GivesTheCount) {
    const CycleCase& c = GetParam();
    EXPECT_EQ(CalculateCycles(c.time, c.period), c.cycles)
        << '"' << c.time << "\" / \"" << c.period << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculateCyclesTest, testing::ValuesIn(kCycleCases));

// The period is read back from the text the period field shows, 8 decimals and all.
TEST(CalculateCycles, WorkedExampleThroughThePeriodText) {
    const std::string period6 = PeriodText(CalculatePeriod("6"));
    EXPECT_EQ(period6, "0.66666667");
    EXPECT_EQ(CycleText(CalculateCycles("100000", period6)), "149999999");

    const std::string period358 = PeriodText(CalculatePeriod("3.58"));
    EXPECT_EQ(CalculateCycles("1000", period358), 895000);
    EXPECT_EQ(CalculateCycles("200000", period358), 178999999);
}

template <typename FaultType>
std::string MessageOf(const std::string& time, const std::string& period) {
    try {
        CalculateCycles(time, period);
    } catch (const FaultType& fault) {
        return fault.what();
    }
    return "no fault of that kind";
}

TEST(CalculateCycles, ZeroPeriod) {
    for (const char* period : {"0", "", "abc", "1e-39", "0.00000000"}) {
        EXPECT_EQ(MessageOf<DivisionFault>("10", period), "Floating point division by zero")
            << period;
        EXPECT_EQ(MessageOf<DivisionFault>("-10", period), "Floating point division by zero")
            << period;
        EXPECT_EQ(MessageOf<InvalidOperationFault>("0", period), "Invalid floating point operation")
            << period;
        EXPECT_EQ(MessageOf<InvalidOperationFault>("", period), "Invalid floating point operation")
            << period;
    }
}

TEST(CalculateCycles, CountBeyondThirtyTwoBits) {
    const CycleCase beyond[] = {
        {"2147484", "1.00000000", 0},
        {"-2147484", "1.00000000", 0},
        {"2147483647.5", "1000", 0},  // a tie that goes to the even 2147483648
        {"1e38", "1e-38", 0},
    };
    for (const CycleCase& c : beyond) {
        EXPECT_EQ(MessageOf<InvalidOperationFault>(c.time, c.period),
                  "Invalid floating point operation")
            << c.time << " / " << c.period;
    }
}

TEST(CalculateCycles, OverflowsOnTextsTooLargeToStore) {
    EXPECT_EQ(MessageOf<OverflowFault>("1e39", "1.00000000"), "Floating point overflow");
    EXPECT_EQ(MessageOf<OverflowFault>("1", "1e39"), "Floating point overflow");
    EXPECT_EQ(MessageOf<OverflowFault>("1e39", "0"), "Floating point overflow")
        << "the delay is stored before the period is looked at";
}

}  // namespace
}  // namespace tardimancer::timing
