#include "tests/proof/delay_files.h"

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
    switch (family) {
        case listing::Family::Midrange:
            return "16f84";
        case listing::Family::Enhanced:
            return "16f1823";
        case listing::Family::Baseline:
            return "10f200";
        case listing::Family::Pic18:
            return "18f452";
    }
    return "";
}

}  // namespace tardimancer::proof
