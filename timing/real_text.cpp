#include <cmath>
#include <cstdint>
#include <optional>

#include "timing/integer_text.h"
#include "timing/number_texts.h"
#include "timing/power_of_ten.h"
#include "timing/text_scan.h"

namespace tardimancer::timing {

namespace {

constexpr std::int32_t kLargestExponent = 4998;

// Any mantissa that has not overflowed is below 10^4933, and the smallest extended value is
// about 3.6 * 10^-4951: dividing by a larger power than this leaves nothing to round.
constexpr std::int64_t kVanishingPower = 10'000;

// acc * 10^k with 10^k rounded once to extended and then one multiplication (or division),
// so that the value of a short text is the nearest extended value.
Extended ScaleByPowerOfTen(Extended acc, std::int64_t k) {
    if (acc == 0 || k == 0) {
        return acc;
    }
    if (k < -kVanishingPower) {
        return 0;
    }
    const BinaryValue power = NearestPowerOfTen(static_cast<std::uint32_t>(k < 0 ? -k : k));
    // The significand as a value in [1, 2); the power of two is applied last and exactly.
    const Extended significand = std::ldexp(static_cast<Extended>(power.significand), -63);
    const int binary_exponent = static_cast<int>(power.exponent + 63);
    if (k > 0) {
        return std::ldexp(acc * significand, binary_exponent);
    }
    return std::ldexp(acc / significand, -binary_exponent);
}

std::optional<Extended> ParseRealText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // Every digit, before and after the point, goes into one extended integer.
    Extended acc = 0;
    bool has_mantissa = false;
    std::int64_t fraction_digits = 0;
    bool after_point = false;
    while (!text.empty()) {
        const char c = text.front();
        if (const std::optional<int> digit = DigitValue(c)) {
            acc = acc * 10 + static_cast<Extended>(*digit);
            fraction_digits += after_point ? 1 : 0;
        } else if (c == '.' && !after_point) {
            after_point = true;
        } else {
            break;
        }
        has_mantissa = true;
        text.remove_prefix(1);
    }
    if (!has_mantissa) {
        return std::nullopt;
    }

    std::int64_t exponent = 0;
    if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
        const std::optional<std::int32_t> value = ParseIntegerText(text.substr(1));
        if (!value || *value < -kLargestExponent || *value > kLargestExponent) {
            return std::nullopt;
        }
        exponent = *value;
        text = {};
    }
    if (!text.empty() || !std::isfinite(acc)) {
        return std::nullopt;
    }

    const Extended magnitude = ScaleByPowerOfTen(acc, exponent - fraction_digits);
    if (!std::isfinite(magnitude)) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace

Extended ReadReal(std::string_view text) {
    return ParseRealText(SkipLeadingBlanks(text)).value_or(0);
}

}  // namespace tardimancer::timing
