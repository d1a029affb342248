#include "timing/power_of_ten.h"

#include "timing/big_natural.h"

namespace tardimancer::timing {

namespace {

constexpr unsigned kSignificandBits = 64;
constexpr std::uint32_t kFiveToThirteen = 1'220'703'125;  // the largest power of 5 in 32 bits

BigNatural PowerOfFive(std::uint32_t n) {
    BigNatural power(1);
    for (std::uint32_t i = 0; i < n / 13; ++i) {
        power.MultiplyBy(kFiveToThirteen);
    }
    for (std::uint32_t i = 0; i < n % 13; ++i) {
        power.MultiplyBy(5);
    }
    return power;
}

}  // namespace

BinaryValue NearestPowerOfTen(std::uint32_t n) {
    // 10^n = 5^n * 2^n: only the odd part needs rounding.
    const BigNatural five = PowerOfFive(n);
    const std::uint64_t length = five.BitLength();
    if (length <= kSignificandBits) {
        const std::uint64_t shift = kSignificandBits - length;
        return {five.BitsFrom(0) << shift,
                static_cast<std::int64_t>(n) - static_cast<std::int64_t>(shift)};
    }
    std::uint64_t low = length - kSignificandBits;
    std::uint64_t significand = five.BitsFrom(low);
    const bool half = five.Bit(low - 1);
    const bool beyond_half = five.AnyBitBelow(low - 1);
    if (half && (beyond_half || (significand & 1U) != 0)) {
        ++significand;
        if (significand == 0) {  // carried out of 64 bits
            significand = std::uint64_t{1} << (kSignificandBits - 1);
            ++low;
        }
    }
    return {significand, static_cast<std::int64_t>(n) + static_cast<std::int64_t>(low)};
}

}  // namespace tardimancer::timing
