#pragma once

#include <limits>

namespace tardimancer::timing {

// Reading, arithmetic and writing of reals happen in extended precision: a 64-bit significand,
// rounding to nearest with ties to even. On x86-64 with GCC or Clang that is long double.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Tardimancer needs long double with a 64-bit significand (x87 extended precision); "
              "this compiler or target does not provide it");
using Extended = long double;

// Fast-math options let the compiler reassociate, contract and drop infinities, which would
// change the rounding that every text and count here depends on.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "Tardimancer's timing arithmetic must be built without -ffast-math and its relatives"
#endif

}  // namespace tardimancer::timing
