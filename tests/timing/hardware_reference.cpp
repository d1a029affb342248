/*
 * Computes in x87 long double what the portable conversions compute in Extended, as the reference
 * for the tests. Text goes through ReadReal to a long double, StoreReal rounds it to a 48-bit
 * real, and CalculatePeriod and CalculateCycles work on reals loaded back from that form, so the
 * bits lost at each store are part of the result. Values that cannot be stored, divided or counted
 * surface as faults.
 */
#include "hardware_reference.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "timing/faults.h"
#include "timing/power_of_ten.h"
#include "timing/real_text_parts.h"
#include "timing/text_scan.h"

namespace tardimancer::timing::hardware {

namespace {

constexpr std::int64_t kVanishingPower = 10'000;
constexpr std::size_t kSignificandBytes = 8;
constexpr int kRealBits = 40;  // of the 48-bit real's significand, the hidden bit included
constexpr int kRealBias = 129;
constexpr int kRealLargestExponent = 255;

long double ScaleByPowerOfTen(long double acc, std::int64_t k) {
    if (acc == 0 || k == 0) {
        return acc;
    }
    // Even the largest finite acc, about 1.2e4932, divided by more than 10^10000 lies far below
    // the smallest long double, so 0 is the rounded result.
    if (k < -kVanishingPower) {
        return 0;
    }
    // The power's significand and exponent stay apart until the final ldexp, since a power such as
    // 10^5000 would be infinite as a long double.
    const BinaryValue power = NearestPowerOfTen(static_cast<std::uint32_t>(k < 0 ? -k : k));
    const long double significand = std::ldexp(static_cast<long double>(power.significand), -63);
    const int binary_exponent = static_cast<int>(power.exponent + 63);
    if (k > 0) {
        return std::ldexp(acc * significand, binary_exponent);
    }
    // Dividing by 10 rounds once, while multiplying by 0.1, which is not exact in binary, would
    // bring in a second rounding.
    return std::ldexp(acc / significand, -binary_exponent);
}

std::int32_t RoundToCycleCount(long double cycles) {
    // The negated test also catches a not-a-number, and the bound keeps the 64-bit cast below
    // within range.
    if (!(std::fabs(cycles) < 0x1p40L)) {
        throw InvalidOperationFault();
    }
    long double whole = std::floor(cycles);
    const long double rest = cycles - whole;
    // Half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4; -2.5 has floor -3, which is
    // odd, and becomes -2.
    if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2) != 0)) {
        whole += 1;
    }
    const auto count = static_cast<std::int64_t>(whole);
    if (count < std::numeric_limits<std::int32_t>::min() ||
        count > std::numeric_limits<std::int32_t>::max()) {
        throw InvalidOperationFault();
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace

long double ToHardware(const Extended& value) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = value.Significand();
    const auto sign_and_exponent =
        static_cast<std::uint16_t>(value.BiasedExponent() | (value.IsNegative() ? 0x8000U : 0U));
    // The x87 keeps the significand in the first 8 bytes and the sign and exponent in the next 2;
    // the rest is padding, left 0.
    std::memcpy(bytes, &significand, kSignificandBytes);
    std::memcpy(bytes + kSignificandBytes, &sign_and_exponent, sizeof sign_and_exponent);
    long double hardware = 0;
    std::memcpy(&hardware, bytes, sizeof hardware);
    return hardware;
}

Extended FromHardware(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand = 0;
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&significand, bytes, kSignificandBytes);
    std::memcpy(&sign_and_exponent, bytes + kSignificandBytes, sizeof sign_and_exponent);
    return Extended::FromFields((sign_and_exponent & 0x8000U) != 0,
                                static_cast<std::uint16_t>(sign_and_exponent & 0x7FFFU),
                                significand);
}

bool SameResult(const Extended& portable, long double hardware) {
    if (portable.IsNaN() || std::isnan(hardware)) {
        return portable.IsNaN() && std::isnan(hardware);
    }
    return portable.SameBits(FromHardware(hardware));
}

Real48 StoreReal(long double value) {
    if (std::isnan(value)) {
        throw InvalidOperationFault();
    }
    const long double magnitude = std::fabs(value);
    if (magnitude < 0x1p-128L) {
        return Real48{};
    }
    if (std::isinf(magnitude)) {
        throw OverflowFault();
    }
    int binary_exponent = 0;
    const long double fraction = std::frexp(magnitude, &binary_exponent);
    // frexp gives a fraction from 0.5 up to but not including 1, so the product is a whole 64-bit
    // number with no bit lost.
    const auto bits = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    std::uint64_t kept = bits >> (64 - kRealBits);
    if (((bits >> (64 - kRealBits - 1)) & 1U) != 0) {
        ++kept;
    }
    // Rounding up 40 one bits gives 2^40, which needs 41 bits; halving it and raising the exponent
    // keeps the value. Overflow is therefore tested after this step.
    if (kept == std::uint64_t{1} << kRealBits) {
        kept >>= 1;
        ++binary_exponent;
    }
    const int exponent = binary_exponent - 1 + kRealBias;
    if (exponent > kRealLargestExponent) {
        throw OverflowFault();
    }
    return Real48::FromFields(value < 0, static_cast<std::uint8_t>(exponent), kept);
}

long double ReadReal(std::string_view text) {
    const std::optional<RealTextParts> parts = ScanRealText(SkipLeadingBlanks(text));
    if (!parts) {
        return 0;
    }
    long double acc = 0;
    for (const char c : parts->mantissa) {
        if (const std::optional<int> digit = DigitValue(c)) {
            acc = acc * 10 + static_cast<long double>(*digit);
        }
    }
    if (!std::isfinite(acc)) {
        return 0;
    }
    const long double magnitude = ScaleByPowerOfTen(acc, parts->power);
    if (!std::isfinite(magnitude)) {
        return 0;
    }
    return parts->negative ? -magnitude : magnitude;
}

Real48 CalculatePeriod(std::string_view frequency_text) {
    const Real48 frequency = StoreReal(ReadReal(frequency_text));
    // Text that cannot be read as a number also arrives here as 0 and leaves before the division.
    if (frequency.IsZero()) {
        return Real48{};
    }
    return StoreReal((1.0L / ToHardware(frequency.ToExtended())) * 4);
}

std::int32_t CalculateCycles(std::string_view time_text, std::string_view period_text) {
    const Real48 time = StoreReal(ReadReal(time_text));
    const Real48 period = StoreReal(ReadReal(period_text));
    // A zero period: the faults the x87 itself signals for 0 / 0 and x / 0.
    std::feclearexcept(FE_ALL_EXCEPT);
    // volatile keeps the division at run time, between clearing the flags and reading them.
    const volatile long double quotient =
        ToHardware(time.ToExtended()) / ToHardware(period.ToExtended());
    if (std::fetestexcept(FE_INVALID) != 0) {
        throw InvalidOperationFault();
    }
    if (std::fetestexcept(FE_DIVBYZERO) != 0) {
        throw DivisionFault();
    }
    return RoundToCycleCount(quotient * 1000);
}

}  // namespace tardimancer::timing::hardware
