#pragma once

#include <cstdint>
#include <optional>

#include "listing/routine_shape.h"
#include "solver/search_context.h"

namespace tardimancer::solver::literal {

// The three-loop search written as plain nested loops that try every candidate in turn, with
// the progress the window sees. Slow (up to 11 billion candidates for a refused count) but
// obviously right: the reference the fast search is held to. The shape goes by the count:
// below 12 straight-line code, to 2045 one loop, to 521,255 two loops, then three. A negative
// count has no routine.
std::optional<listing::RoutineShape> FindRoutine(std::int32_t Cycles, const SearchContext& context);

}  // namespace tardimancer::solver::literal
