#pragma once

#include <cstdint>

#include "listing/cycle_model.h"

namespace tardimancer::solver {

// The ranges every delay routine is built from.
inline constexpr int kMinInnerCycles = listing::kRoutineCosts.shortest_inner_pass;
inline constexpr int kMaxInnerCyclesOneLoop = 8;
inline constexpr int kMaxInnerCycles = 35;
inline constexpr int kMaxExtraCycles = 35;
inline constexpr int kMaxPassesOneLoop = 255;
inline constexpr int kMaxPasses = 256;
inline constexpr int kTickEveryC = 20;
// call (2) + first movlw/movwf (2) + return (2), less the cycle the last decfsz saves: 5.
inline constexpr int kCallOverhead = listing::kRoutineCosts.call_overhead;
// An enclosing loop's reload (2) and its decfsz/goto (3), less the inner loop's saved cycle: 4.
inline constexpr int kLoopOverhead = listing::kRoutineCosts.loop_overhead;

// Where each shape's search takes over: below 12 straight-line code, to 2045 one loop, to
// 521,255 two loops, then three, which reach no count above 587,465,768 (every count at its
// largest).
inline constexpr std::int32_t kFirstOneLoopCount = 12;
inline constexpr std::int32_t kLastOneLoopCount = 2045;
inline constexpr std::int32_t kLastTwoLoopCount = 521255;
inline constexpr std::int32_t kLastThreeLoopCount = 587465768;

}  // namespace tardimancer::solver
