#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace tardimancer::timing {

// Reading, arithmetic and writing of reals happen in the x87 extended format: a 64-bit
// significand with an explicit leading bit, a 15-bit exponent with bias 16383, gradual
// underflow down to 2^-16445, infinities and not-a-number, every result rounded to nearest
// with ties to even. Written out in integer arithmetic rather than taken from the hardware
// long double, which is that format only on x86 (53 bits on armhf and with -mlong-double-64,
// 113 bits on arm64, riscv64 and s390x, a pair of doubles on ppc64el) and which rounds as the
// FPU's mode says: every text and count here must come out the same bits everywhere. Only the
// operations the conversions need are here.
class Extended {
  public:
    static constexpr int kBias = 16383;
    static constexpr int kSignificandBits = 64;
    static constexpr std::uint16_t kSpecialExponent = 0x7FFF;  // infinity and not-a-number
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

    constexpr Extended() = default;  // +0

    // Exact: every integer of up to 64 bits fits.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) constexpr explicit Extended(Integer value)
        : Extended(IsBelowZero(value), Magnitude64(value), 0) {}

    // The fields as the x87 stores them. An unnormal pattern (a normal exponent without the
    // leading bit) is not a value of this type.
    static constexpr Extended FromFields(bool negative, std::uint16_t biased_exponent,
                                         std::uint64_t significand) {
        Extended value;
        value.negative_ = negative;
        value.exponent_ = biased_exponent & kSpecialExponent;
        value.significand_ = significand;
        return value;
    }

    // significand * 2^exponent, rounded when it lies below the normal range, infinity when it
    // lies above it.
    static Extended FromParts(bool negative, std::uint64_t significand, std::int64_t exponent);

    // 2^exponent for an exponent of the normal range (-16382 to 16383).
    static constexpr Extended PowerOfTwo(int exponent) {
        return FromFields(false, static_cast<std::uint16_t>(exponent + kBias), kLeadingBit);
    }

    static constexpr Extended Infinity(bool negative = false) {
        return FromFields(negative, kSpecialExponent, kLeadingBit);
    }
    // The x87's default not-a-number, the "real indefinite".
    static constexpr Extended NotANumber() {
        return FromFields(true, kSpecialExponent, kLeadingBit | (kLeadingBit >> 1));
    }
    static constexpr Extended Largest() {
        return FromFields(false, kSpecialExponent - 1, ~std::uint64_t{0});
    }

    constexpr bool IsNegative() const { return negative_; }  // the sign bit: true for -0 too
    constexpr std::uint16_t BiasedExponent() const { return exponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool IsZero() const { return exponent_ == 0 && significand_ == 0; }
    constexpr bool IsFinite() const { return exponent_ != kSpecialExponent; }
    constexpr bool IsInfinite() const {
        return exponent_ == kSpecialExponent && (significand_ << 1) == 0;
    }
    constexpr bool IsNaN() const { return exponent_ == kSpecialExponent && !IsInfinite(); }

    // For a finite nonzero value: the exponent of its significand's lowest bit, so that the
    // value is Significand() * 2^LowestBitExponent().
    constexpr std::int64_t LowestBitExponent() const {
        return std::int64_t{exponent_ == 0 ? 1 : exponent_} - kBias - (kSignificandBits - 1);
    }

    constexpr Extended operator-() const { return FromFields(!negative_, exponent_, significand_); }
    constexpr Extended Magnitude() const { return FromFields(false, exponent_, significand_); }

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b) { return a + -b; }
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);
    Extended& operator+=(const Extended& b) { return *this = *this + b; }

    // value * 2^n, rounded only where the result falls below the normal range.
    Extended Scaled(std::int64_t n) const;

    // The largest integer not above the value (the value itself when not finite).
    Extended Floor() const;

    // Towards zero, for a finite value below 2^63 in magnitude.
    std::int64_t Truncated() const;

    // IEEE ordering: not-a-number is unordered, -0 equals +0.
    friend std::partial_ordering operator<=>(const Extended& a, const Extended& b);
    friend bool operator==(const Extended& a, const Extended& b) { return (a <=> b) == 0; }

    // Field-by-field equality: tells -0 from +0, and every not-a-number pattern apart.
    constexpr bool SameBits(const Extended& other) const {
        return negative_ == other.negative_ && exponent_ == other.exponent_ &&
               significand_ == other.significand_;
    }

  private:
    // An exact significand * 2^exponent with a significand of at most 64 bits.
    constexpr Extended(bool negative, std::uint64_t significand, int exponent) {
        if (significand == 0) {
            negative_ = negative;
            return;
        }
        int shift = 0;
        while (((significand << shift) & kLeadingBit) == 0) {
            ++shift;
        }
        *this = FromFields(
            negative, static_cast<std::uint16_t>(exponent + kBias + kSignificandBits - 1 - shift),
            significand << shift);
    }

    template <std::integral Integer>
    static constexpr bool IsBelowZero(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            return value < 0;
        } else {
            return false;
        }
    }
    template <std::integral Integer>
    static constexpr std::uint64_t Magnitude64(Integer value) {
        const auto bits = static_cast<std::uint64_t>(value);
        return IsBelowZero(value) ? 0 - bits : bits;
    }

    bool negative_ = false;
    std::uint16_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

// Fast-math options let the compiler reassociate, contract and drop infinities. The arithmetic
// here is the integers', but the tests hold it to the FPU's, which those options would bend.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "Tardimancer's timing arithmetic must be built without -ffast-math and its relatives"
#endif

}  // namespace tardimancer::timing
