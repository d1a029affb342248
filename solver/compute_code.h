#pragma once

#include <cstdint>

#include "listing/header_clock.h"
#include "solver/loop_constants.h"
#include "solver/search_context.h"

namespace tardimancer::solver {

inline constexpr const char* kRefusal = "Sorry! Can't help!";

// The two long searches, so that another implementation of them can stand in the same place.
struct LoopSearches {
    bool (*two_loops)(std::int32_t, std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&,
                      const SearchContext&);
    bool (*three_loops)(std::int32_t, std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&,
                        std::int16_t&, const SearchContext&);
};

extern const LoopSearches kFastSearches;

struct Solution {
    bool found = false;
    LoopConstants constants;
};

// Chooses the shape by the size of the count and runs its search: below 12 straight-line
// code, to 2045 one loop, to 521,255 two loops, above that three.
Solution FindConstants(std::int32_t Cycles, const SearchContext& context,
                       const LoopSearches& searches = kFastSearches);

// Finds the constants and writes the listing into the memo, or the refusal when none exist.
// True when a listing was written.
bool ComputeCode(std::int32_t Cycles, const SearchContext& context,
                 const listing::HeaderClock& clock);

}  // namespace tardimancer::solver
