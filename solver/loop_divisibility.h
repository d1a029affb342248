#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "solver/search_bounds.h"

namespace tardimancer::solver {

// The pieces the fast searches share. A loop part is the cycles the nested loops take
// between the entry reload and the filler after them; for fixed InnerCycles it pins the
// loop counts by divisibility, so the searches test divisors instead of every candidate.

// Loop parts stay below 2^31, so unsigned 32-bit division serves, much quicker than 64-bit.
using Part = std::uint32_t;

struct InnerPair {
    int b;
    int a;
};

// Smallest B (1 to 256) with an A (1 to 256) such that B * (InnerCycles * A + 4) == M.
std::optional<InnerPair> FirstInnerPair(Part M, int ic);

// The values (1 to 256) that divide one loop part, in ascending order, found once for the
// part and shared by every InnerCycles tried on it.
class OuterDivisors {
  public:
    explicit OuterDivisors(Part R);
    std::span<const std::uint16_t> Values() const { return {values_.data(), count_}; }

  private:
    std::array<std::uint16_t, kMaxPasses> values_{};
    std::size_t count_ = 0;
};

struct OuterTriple {
    int c;
    InnerPair inner;
};

// Smallest C (1 to 256) with B and A such that C * (B * (InnerCycles * A + 4) + 4) == R;
// `divisors` are those of R.
std::optional<OuterTriple> FirstOuterTriple(Part R, const OuterDivisors& divisors, int ic);

}  // namespace tardimancer::solver
