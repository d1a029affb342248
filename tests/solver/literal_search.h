#pragma once

#include <cstdint>

#include "solver/compute_code.h"

namespace tardimancer::solver::literal {

// The searches written as plain nested loops that try every candidate in turn. Slow (up to
// 11 billion candidates for a refused count) but obviously right: the reference the fast
// searches are held to.
bool Calculate2Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context);
bool Calculate3Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& B, std::int16_t& C,
                     std::int16_t& ExtraCycles, std::int16_t& InnerCycles,
                     const SearchContext& context);

inline constexpr LoopSearches kSearches{&Calculate2Const, &Calculate3Const};

}  // namespace tardimancer::solver::literal
