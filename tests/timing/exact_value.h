#pragma once

#include <cstdint>
#include <ios>
#include <ostream>

#include "timing/extended.h"

namespace tardimancer::timing {

// significand * 2^exponent: how the tests write an expected extended value without the
// hardware long double, whose literals have other sizes on other targets.
inline Extended Exact(std::uint64_t significand, std::int64_t exponent = 0) {
    return Extended::FromParts(false, significand, exponent);
}

// The fields, for GoogleTest's failure messages.
inline void PrintTo(const Extended& value, std::ostream* out) {
    *out << (value.IsNegative() ? '-' : '+') << "0x" << std::hex << value.Significand()
         << " exponent 0x" << value.BiasedExponent() << std::dec;
}

}  // namespace tardimancer::timing
