#pragma once

#include <cstdint>

namespace tardimancer::timing {

// significand * 2^exponent, the significand with its leading bit at bit 63.
struct BinaryValue {
    std::uint64_t significand;
    std::int64_t exponent;
};

// 10^n rounded once to a 64-bit significand (nearest, ties to even). The binary exponent is
// kept apart so that powers beyond the extended range still scale a small enough mantissa.
BinaryValue NearestPowerOfTen(std::uint32_t n);

}  // namespace tardimancer::timing
