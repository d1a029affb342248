#include "solver/compute_code.h"

#include "listing/delay_listing.h"
#include "solver/search_bounds.h"
#include "solver/searches.h"

namespace tardimancer::solver {

const LoopSearches kFastSearches{&Calculate2Const, &Calculate3Const};

Solution FindConstants(std::int32_t Cycles, const SearchContext& context,
                       const LoopSearches& searches) {
    Solution s;
    LoopConstants& k = s.constants;
    if (Cycles < kFirstOneLoopCount) {
        k.ExtraCycles = static_cast<std::int16_t>(Cycles);
        s.found = true;
    } else if (Cycles <= kLastOneLoopCount) {
        s.found = Calculate1Const(Cycles, k.A, k.ExtraCycles, k.InnerCycles);
    } else if (Cycles <= kLastTwoLoopCount) {
        s.found = searches.two_loops(Cycles, k.A, k.B, k.ExtraCycles, k.InnerCycles, context);
    } else {
        s.found =
            searches.three_loops(Cycles, k.A, k.B, k.C, k.ExtraCycles, k.InnerCycles, context);
    }
    return s;
}

bool ComputeCode(std::int32_t Cycles, const SearchContext& context,
                 const listing::HeaderClock& clock) {
    const Solution s = FindConstants(Cycles, context);
    if (!s.found) {
        context.memo.ReplaceText(kRefusal);
        return false;
    }
    const LoopConstants& k = s.constants;
    listing::DelayListing(context.memo, clock)
        .WriteCode(k.A, k.B, k.C, k.ExtraCycles, Cycles, k.InnerCycles);
    return true;
}

}  // namespace tardimancer::solver
