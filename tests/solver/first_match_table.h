#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "listing/routine_shape.h"

namespace tardimancer::solver::testing {

// For every count from `lo` to `hi`, the first candidate in the three-loop search's order
// (InnerCycles, ExtraCycles, C, B, A ascending) whose total equals it; empty where none does.
// Found by walking the candidates in that order, skipping only whole blocks whose totals
// cannot reach the window: one walk answers every count of the window at once.
std::vector<std::optional<listing::RoutineShape>> FirstThreeLoopMatches(std::int32_t lo,
                                                                        std::int32_t hi);

}  // namespace tardimancer::solver::testing
