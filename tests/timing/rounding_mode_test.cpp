#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"

namespace tardimancer::timing {
namespace {

// Texts whose readings, periods and counts round at every step, ties included.
const char* const kTexts[] = {
    "3.58",  "6",     "0.66666667", "1.11731844", "12345678901234567890e-27",
    "1e-10", "2.5",   "-2.5",       "0.1",        "1e38",
    "4e-30", "1e-36", "2.4e-38",    "1e-166",     "2147483646.5"};

// Every text, period and count of the conversions, faults as their messages.
std::vector<std::string> AllResults() {
    std::vector<std::string> results;
    for (const char* frequency : kTexts) {
        const Extended real = ReadReal(frequency);
        results.push_back(std::to_string(real.BiasedExponent()) + ':' +
                          std::to_string(real.Significand()));
        std::string period;
        try {
            period = PeriodText(CalculatePeriod(frequency));
        } catch (const Fault& fault) {
            period = fault.what();
        }
        results.push_back(period);
        for (const char* time : kTexts) {
            try {
                results.push_back(CycleText(CalculateCycles(time, period)));
            } catch (const Fault& fault) {
                results.push_back(fault.what());
            }
        }
    }
    return results;
}

// The FPU's rounding mode is process state that a host program may change; no result here may
// depend on it.
TEST(RoundingMode, ResultsDoNotDependOnIt) {
    const std::vector<std::string> nearest = AllResults();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        const std::vector<std::string> results = AllResults();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(results, nearest) << "rounding mode " << mode;
    }
}

}  // namespace
}  // namespace tardimancer::timing
