#include "timing/extended.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tardimancer::timing {

namespace {

// Twice the significand width, so that a product is exact and a quotient or a sum keeps bits
// below the rounding point. GCC and Clang have it on every 64-bit target.
__extension__ typedef unsigned __int128 Wide;

constexpr int kWideBits = 128;
// The exponent of the lowest bit of the smallest subnormal, 2^-16445.
constexpr std::int64_t kLowestExponent = 1 - Extended::kBias - (Extended::kSignificandBits - 1);
// Far enough beyond either end of the range that scaling by it saturates.
constexpr std::int64_t kScaleLimit = 1 << 20;

int BitLength(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
        return kWideBits - std::countl_zero(high);
    }
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// value * 2^exponent rounded to the format: to nearest, ties to even, gradual underflow,
// infinity beyond the largest value. Bits of `value` below the rounding point decide the
// rounding exactly; where a caller had to drop bits it ORs a 1 into the lowest bit, far enough
// below the rounding point not to make a tie.
Extended Round(bool negative, Wide value, std::int64_t exponent) {
    if (value == 0) {
        return Extended::FromFields(negative, 0, 0);
    }
    const std::int64_t top = exponent + BitLength(value) - 1;
    std::int64_t lowest = std::max(top - (Extended::kSignificandBits - 1), kLowestExponent);
    Wide kept = 0;
    if (lowest <= exponent) {
        kept = value << (exponent - lowest);  // exact, and below 2^64
    } else {
        const std::int64_t shift = lowest - exponent;
        if (shift <= BitLength(value)) {
            kept = shift >= kWideBits ? 0 : value >> shift;
            const Wide half = Wide{1} << (shift - 1);
            const Wide rest = value & ((half << 1) - 1);
            if (rest > half || (rest == half && (kept & 1) != 0)) {
                ++kept;
            }
            if ((kept >> Extended::kSignificandBits) != 0) {  // carried into a new bit
                kept >>= 1;
                ++lowest;
            }
        }  // otherwise below half the smallest subnormal: zero
    }
    const auto significand = static_cast<std::uint64_t>(kept);
    if (significand == 0) {
        return Extended::FromFields(negative, 0, 0);
    }
    if ((significand & Extended::kLeadingBit) == 0) {
        return Extended::FromFields(negative, 0, significand);  // subnormal
    }
    const std::int64_t biased = lowest + (Extended::kSignificandBits - 1) + Extended::kBias;
    if (biased >= Extended::kSpecialExponent) {
        return Extended::Infinity(negative);
    }
    return Extended::FromFields(negative, static_cast<std::uint16_t>(biased), significand);
}

// A finite nonzero value as significand * 2^exponent with the significand's leading bit set,
// subnormals included.
struct Normalized {
    std::uint64_t significand;
    std::int64_t exponent;
};

Normalized Normalize(const Extended& value) {
    const int shift = std::countl_zero(value.Significand());
    return {value.Significand() << shift, value.LowestBitExponent() - shift};
}

}  // namespace

Extended Extended::FromParts(bool negative, std::uint64_t significand, std::int64_t exponent) {
    return Round(negative, significand, std::clamp(exponent, -kScaleLimit, kScaleLimit));
}

Extended operator+(const Extended& a, const Extended& b) {
    if (a.IsNaN() || b.IsNaN()) {
        return a.IsNaN() ? a : b;
    }
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite() && a.IsNegative() != b.IsNegative()) {
            return Extended::NotANumber();
        }
        return a.IsInfinite() ? a : b;
    }
    if (a.IsZero() || b.IsZero()) {
        if (a.IsZero() && b.IsZero()) {
            return Extended::FromFields(a.IsNegative() && b.IsNegative(), 0, 0);
        }
        return a.IsZero() ? b : a;
    }
    Normalized large = Normalize(a);
    Normalized small = Normalize(b);
    bool negative = a.IsNegative();
    const bool subtract = a.IsNegative() != b.IsNegative();
    if (large.exponent < small.exponent ||
        (large.exponent == small.exponent && large.significand < small.significand)) {
        std::swap(large, small);
        negative = b.IsNegative();
    }
    // 62 bits of room below the larger significand: an alignment of up to 62 loses nothing,
    // and beyond that the sum keeps 125 bits or more above the dropped ones.
    constexpr int kGuard = 62;
    const Wide left = Wide{large.significand} << kGuard;
    const std::int64_t distance = large.exponent - small.exponent;
    Wide right = 0;
    if (distance >= kWideBits - 1) {
        right = 1;
    } else {
        const Wide aligned = Wide{small.significand} << kGuard;
        const auto shift = static_cast<int>(distance);
        right = aligned >> shift;
        if ((right << shift) != aligned) {
            right |= 1;
        }
    }
    if (subtract) {
        if (left == right) {
            return Extended{};  // an exact zero difference is +0
        }
        return Round(negative, left - right, large.exponent - kGuard);
    }
    return Round(negative, left + right, large.exponent - kGuard);
}

Extended operator*(const Extended& a, const Extended& b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) {
        return a.IsNaN() ? a : b;
    }
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero()) {
            return Extended::NotANumber();
        }
        return Extended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) {
        return Extended::FromFields(negative, 0, 0);
    }
    const Normalized x = Normalize(a);
    const Normalized y = Normalize(b);
    return Round(negative, Wide{x.significand} * y.significand, x.exponent + y.exponent);
}

Extended operator/(const Extended& a, const Extended& b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) {
        return a.IsNaN() ? a : b;
    }
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite()) {
            return Extended::NotANumber();
        }
        return a.IsInfinite() ? Extended::Infinity(negative) : Extended::FromFields(negative, 0, 0);
    }
    if (b.IsZero()) {
        return a.IsZero() ? Extended::NotANumber() : Extended::Infinity(negative);
    }
    if (a.IsZero()) {
        return Extended::FromFields(negative, 0, 0);
    }
    const Normalized x = Normalize(a);
    const Normalized y = Normalize(b);
    // The quotient of the significands lies in (2^63, 2^65): two more quotient bits and a
    // sticky bit for the remainder give at least 67 bits, three below the rounding point.
    const Wide numerator = Wide{x.significand} << 64;
    Wide quotient = numerator / y.significand;
    Wide remainder = numerator % y.significand;
    constexpr int kExtraBits = 2;
    for (int i = 0; i < kExtraBits; ++i) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= y.significand) {
            remainder -= y.significand;
            quotient |= 1;
        }
    }
    quotient = (quotient << 1) | (remainder != 0 ? 1 : 0);
    return Round(negative, quotient, x.exponent - y.exponent - 64 - kExtraBits - 1);
}

Extended Extended::Scaled(std::int64_t n) const {
    if (!IsFinite() || IsZero()) {
        return *this;
    }
    const Normalized x = Normalize(*this);
    return Round(negative_, x.significand, x.exponent + std::clamp(n, -kScaleLimit, kScaleLimit));
}

Extended Extended::Floor() const {
    if (!IsFinite() || IsZero()) {
        return *this;
    }
    const std::int64_t exponent = LowestBitExponent();
    if (exponent >= 0) {
        return *this;  // an integer already
    }
    if (exponent <= -kSignificandBits) {  // below 1 in magnitude
        return negative_ ? Extended(-1) : Extended{};
    }
    const auto shift = static_cast<int>(-exponent);
    std::uint64_t whole = significand_ >> shift;
    const bool has_fraction = (whole << shift) != significand_;
    if (negative_ && has_fraction) {
        ++whole;  // at most 2^63: no carry out
    }
    return Round(negative_, whole, 0);
}

std::int64_t Extended::Truncated() const {
    if (IsZero()) {
        return 0;
    }
    const std::int64_t exponent = LowestBitExponent();
    std::uint64_t magnitude = 0;
    if (exponent >= 0) {
        magnitude = significand_ << exponent;
    } else if (exponent > -kSignificandBits) {
        magnitude = significand_ >> -exponent;
    }
    return negative_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

std::partial_ordering operator<=>(const Extended& a, const Extended& b) {
    if (a.IsNaN() || b.IsNaN()) {
        return std::partial_ordering::unordered;
    }
    const bool a_negative = a.IsNegative() && !a.IsZero();
    const bool b_negative = b.IsNegative() && !b.IsZero();
    if (a.IsZero() && b.IsZero()) {
        return std::partial_ordering::equivalent;
    }
    if (a_negative != b_negative) {
        return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // The encoding of the magnitude orders like the magnitude, subnormals and infinity
    // included.
    const std::partial_ordering order =
        a.BiasedExponent() != b.BiasedExponent() ? a.BiasedExponent() <=> b.BiasedExponent()
                                                 : a.Significand() <=> b.Significand();
    return a_negative ? 0 <=> order : order;
}

}  // namespace tardimancer::timing
