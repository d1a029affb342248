#include "timing/real48.h"

#include "timing/faults.h"

namespace tardimancer::timing {

namespace {

constexpr int kBias = 129;
constexpr int kStoredBits = 39;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kStoredBits;
constexpr std::uint64_t kStoredMask = kHiddenBit - 1;
constexpr int kLargestExponent = 255;
constexpr Extended kSmallestMagnitude = Extended::PowerOfTwo(-128);

}  // namespace

Extended Real48::ToExtended() const {
    if (IsZero()) {
        return Extended{};
    }
    return Extended::FromParts(negative_, kHiddenBit | significand_,
                               int{exponent_} - kBias - kStoredBits);
}

Real48 Real48::FromFields(bool negative, std::uint8_t exponent, std::uint64_t significand39) {
    Real48 value;
    if (exponent != 0) {
        value.negative_ = negative;
        value.exponent_ = exponent;
        value.significand_ = significand39 & kStoredMask;  // bits above the 39 have no place
    }
    return value;
}

Real48 StoreReal(Extended value) {
    if (value.IsNaN()) {
        throw InvalidOperationFault();
    }
    const Extended magnitude = value.Magnitude();
    // Decided on the unrounded value: what lies below the smallest magnitude is 0 even where
    // rounding would have lifted it to 2^-128.
    if (magnitude < kSmallestMagnitude) {
        return Real48{};
    }
    if (magnitude.IsInfinite()) {
        throw OverflowFault();
    }
    // magnitude = (bits / 2^64) * 2^binary_exponent, bits with its leading bit set: it is a
    // normal value.
    const std::uint64_t bits = magnitude.Significand();
    int binary_exponent = magnitude.BiasedExponent() - Extended::kBias + 1;
    std::uint64_t kept = bits >> (64 - (kStoredBits + 1));
    if (((bits >> (64 - (kStoredBits + 2))) & 1U) != 0) {
        ++kept;  // the first dropped bit alone decides: a tie goes away from zero
    }
    if (kept == kHiddenBit << 1) {
        kept = kHiddenBit;
        ++binary_exponent;
    }
    // magnitude = (kept / 2^39) * 2^(binary_exponent - 1)
    const int exponent = binary_exponent - 1 + kBias;
    if (exponent > kLargestExponent) {
        throw OverflowFault();
    }
    return Real48::FromFields(value.IsNegative(), static_cast<std::uint8_t>(exponent),
                              kept & kStoredMask);
}

}  // namespace tardimancer::timing
