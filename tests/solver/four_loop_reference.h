#pragma once

#include <cstdint>
#include <optional>

#include "listing/routine_shape.h"

namespace tardimancer::solver::literal {

// The first four-loop routine of the any-count order, found with plain nested loops that try
// the candidates in that order: filler 0 to 35, then the outermost count, the inner pass (4 to
// 35), the second and third counts (1 to 256 each); the innermost count follows by division.
// Slow (milliseconds a count) but plainly in order: the reference for the fast one.
std::optional<listing::RoutineShape> FirstFourLoopRoutine(std::int32_t cycles);

}  // namespace tardimancer::solver::literal
