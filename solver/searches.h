#pragma once

#include <cstdint>
#include <optional>

#include "solver/loop_constants.h"
#include "solver/search_context.h"

namespace tardimancer::solver {

// The searches take the count, then the loop counts from the innermost outwards, then
// ExtraCycles and InnerCycles. The out parameters hold the match when the result is true;
// after a refusal they hold the last candidate of the search's order.

// One loop, InnerCycles 4 to 8: the smallest InnerCycles whose quotient fits 255 passes.
bool Calculate1Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& ExtraCycles,
                     std::int16_t& InnerCycles);

// Two and three nested loops. The answer is the first match in the order InnerCycles (4 to
// 35), ExtraCycles (0 to InnerCycles), then C, B and A (1 to 256 each, A innermost). One
// progress tick per InnerCycles/ExtraCycles pair (and, with three loops, one at every C that
// is a multiple of 20); pending messages are let through once per B (two loops) or per C
// (three loops), exactly as a candidate-by-candidate search in that order would.
bool Calculate2Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context);
bool Calculate3Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B, std::int16_t& C,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context);

// The same first matches found without showing any progress: what the two searches above
// return, or nothing where they refuse.
std::optional<LoopConstants> FirstTwoLoopMatch(std::int32_t Cycles);
std::optional<LoopConstants> FirstThreeLoopMatch(std::int32_t Cycles);

}  // namespace tardimancer::solver
