#pragma once

#include <limits>

namespace tardimancer::timing {

// Reading, arithmetic and writing of reals happen in extended precision: a 64-bit significand,
// rounding to nearest with ties to even. On x86-64 with GCC or Clang that is long double.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Tardimancer needs long double with a 64-bit significand (x87 extended precision); "
              "this compiler or target does not provide it");
using Extended = long double;

}  // namespace tardimancer::timing
