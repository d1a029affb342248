#pragma once

#include <cstdint>

#include "timing/extended.h"

namespace tardimancer::timing {

// The 48-bit real every command keeps its reals in: sign, 8-bit exponent with bias 129 (0
// stands for the value 0) and a 40-bit significand whose leading 1 is implicit (39 stored).
// No negative zero, no infinity, no not-a-number.
class Real48 {
  public:
    Real48() = default;  // zero

    bool IsZero() const { return exponent_ == 0; }
    bool IsNegative() const { return negative_; }
    std::uint8_t Exponent() const { return exponent_; }
    std::uint64_t StoredSignificand() const { return significand_; }  // the 39 stored bits

    // Exact: every 48-bit real is an extended value.
    Extended ToExtended() const;

    // From raw fields; an exponent of 0 gives zero whatever the rest.
    static Real48 FromFields(bool negative, std::uint8_t exponent, std::uint64_t significand39);

    friend bool operator==(const Real48&, const Real48&) = default;

  private:
    bool negative_ = false;
    std::uint8_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

// Below 2^-128 in magnitude: 0 (before any rounding). Otherwise the significand is cut to 40
// bits, the first dropped bit alone deciding (a tie away from zero). 2^127 or more after that
// rounding: OverflowFault.
Real48 StoreReal(Extended value);

}  // namespace tardimancer::timing
