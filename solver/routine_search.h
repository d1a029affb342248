#pragma once

#include <cstdint>
#include <optional>

#include "listing/routine_shape.h"

namespace tardimancer::solver {

// The routine that takes exactly `cycles`, or nothing when no shape within reach does.
//
// Without `any_count` it is the match of today's search (zero to three loops, as
// FindConstants finds it), without any progress shown: nothing where that search refuses.
//
// With `any_count` every count from 0 to 2147483647 gets a routine. Where today's search
// finds one it is that one. Where it refuses, the routine has four loops, inner_cycles 4 to
// 35 and extra_cycles 0 to 35 (so the listing's fillers stay short), and is the first in this
// order: the least extra_cycles, then the fewest passes of the outermost loop, then the
// shortest inner pass, then the fewest passes of each next loop inwards.
//
// A negative count has no routine.
std::optional<listing::RoutineShape> FindRoutine(std::int32_t cycles, bool any_count);

}  // namespace tardimancer::solver
