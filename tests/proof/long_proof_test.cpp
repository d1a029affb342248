// The largest count there is, through --any-count: about 43 s of simulation, so it runs on
// its own, under the ctest label proof_long (which -L proof selects as well).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/proof/delay_files.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

class LongestRoutine : public WithToolchain<listing::Family> {};

TEST_P(LongestRoutine, TakesTheLargestCount) {
    const listing::Family family = GetParam();
    const std::int32_t cycles = std::numeric_limits<std::int32_t>::max();
    const listing::DelayRequest delay = Solved("DEMORA", cycles, true);
    ASSERT_EQ(delay.shape.counts.size(), 4U) << "not a four-loop routine";
    listing::FileOptions options;
    options.family = family;
    options.include_form = true;
    ExpectCycles(CallFromInclude(FileText({&delay, 1}, options), "DEMORA", PartOf(family), family),
                 cycles);
}

INSTANTIATE_TEST_SUITE_P(Proof, LongestRoutine, ::testing::Values(listing::Family::Midrange),
                         [](const auto& tested) {
                             return std::string(listing::FactsOf(tested.param).name);
                         });

}  // namespace
}  // namespace tardimancer::proof
