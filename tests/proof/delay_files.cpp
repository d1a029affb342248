#include "tests/proof/delay_files.h"

#include <cstddef>
#include <string_view>

#include <gtest/gtest.h>

#include "request/request.h"
#include "solver/routine_search.h"

namespace tardimancer::proof {

listing::DelayRequest Solved(std::string name, std::int32_t cycles, bool any_count) {
    const auto shape = solver::FindRoutine(cycles, any_count);
    return {std::move(name), cycles, shape.value_or(listing::RoutineShape{}), {}};
}

std::string FileText(std::span<const listing::DelayRequest> delays,
                     const listing::FileOptions& options) {
    const listing::HeaderClock clock{[] { return listing::CivilTime{1999, 3, 7, 14, 5, 9}; }, {}};
    return listing::ListingText(delays, options, clock);
}

Program CallFromInclude(const std::string& include_text, const std::string& name, const Part& part,
                        listing::Family family) {
    const std::string call(listing::FactsOf(family).call);
    Program program("        " + call + "    " + name + "\r\n",
                    "        include \"delay.inc\"\r\n");
    program.part = part;
    program.declare_vako = false;
    program.files = {{"delay.inc", include_text}};
    return program;
}

Part PartOf(listing::Family family) {
    using listing::Family;
    static constexpr auto kParts = listing::FamilyTable<std::string_view>({
        {Family::Midrange, "16f84"},
        {Family::Enhanced, "16f1823"},
        {Family::Baseline, "10f200"},
        {Family::Pic18, "18f452"},
    });
    return Part(kParts[static_cast<std::size_t>(family)]);
}

std::string CommandOutput(const std::vector<std::string_view>& args) {
    const request::Host host{[](const char* name) -> const char* {
                                 return std::string_view(name) == "SOURCE_DATE_EPOCH" ? "0"
                                                                                      : nullptr;
                             },
                             [] { return listing::CivilTime{}; },
                             {}};
    const request::Result result = request::Run(args, host);
    EXPECT_EQ(result.status, 0) << result.error;
    return result.output;
}

}  // namespace tardimancer::proof
