#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "listing/routine_shape.h"
#include "solver/search_context.h"

namespace tardimancer::solver {

// The shapes of the three-loop search, each the first match of its own order; nothing where
// that order has none.

// One loop, inner_cycles 4 to 8: the smallest inner_cycles whose quotient fits 255 passes.
std::optional<listing::RoutineShape> OneLoopMatch(std::int32_t cycles);

// Two and three nested loops: the first match in the order inner_cycles (4 to 35),
// extra_cycles (0 to inner_cycles), then the counts outermost first (1 to 256 each). Counts
// below 19 get none.
std::optional<listing::RoutineShape> FirstTwoLoopMatch(std::int32_t cycles);
std::optional<listing::RoutineShape> FirstThreeLoopMatch(std::int32_t cycles);

// What a candidate-by-candidate search of `loops` (two or three) nested loops in that order
// shows the window before it stops at `match`, or runs out when there is none: one progress
// tick per inner_cycles/extra_cycles pair (with three loops one more at every outermost count
// that is a multiple of 20), and a chance to process pending messages at every outermost
// count. The search itself is done by then; only the events are replayed.
void ShowSearchProgress(std::size_t loops, const std::optional<listing::RoutineShape>& match,
                        const SearchContext& context);

}  // namespace tardimancer::solver
