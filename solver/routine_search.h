#pragma once

#include <cstdint>
#include <optional>

#include "listing/routine_shape.h"
#include "solver/search_context.h"

namespace tardimancer::solver {

// The routine that takes exactly `cycles`, or nothing when no shape within reach does.
//
// Without `any_count` it is the match of the three-loop search (the window's): below 12
// straight-line code, to 2045 one loop, to 521,255 two loops, then three; nothing where that
// search refuses.
//
// With `any_count` every count from 0 to 2147483647 gets a routine. Where the three-loop
// search finds one it is that one. Where it refuses, the routine has four loops, inner_cycles 4 to
// 35 and extra_cycles 0 to 35 (so the listing's fillers stay short), and is the first in this
// order: the least extra_cycles, then the fewest passes of the outermost loop, then the
// shortest inner pass, then the fewest passes of each next loop inwards.
//
// A negative count has no routine.
std::optional<listing::RoutineShape> FindRoutine(std::int32_t cycles, bool any_count);

// The three-loop search as the window runs it: the routine of FindRoutine(cycles, false), and
// on the way the progress of a search that tries every candidate in turn. The two- and
// three-loop searches show the hourglass from their start to their end (the default cursor
// again on every way out), append progress ticks to the memo and let pending messages through
// at their fixed points (see ShowSearchProgress); shorter counts show nothing.
std::optional<listing::RoutineShape> FindRoutine(std::int32_t cycles, const SearchContext& context);

}  // namespace tardimancer::solver
