#include <cstdint>
#include <optional>

#include "timing/integer_text.h"
#include "timing/number_texts.h"
#include "timing/power_of_ten.h"
#include "timing/real_text_parts.h"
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
    if (acc.IsZero() || k == 0) {
        return acc;
    }
    if (k < -kVanishingPower) {
        return Extended{};
    }
    const BinaryValue power = NearestPowerOfTen(static_cast<std::uint32_t>(k < 0 ? -k : k));
    // The significand as a value in [1, 2); the power of two is applied last and exactly.
    const Extended significand = Extended::FromParts(false, power.significand, -63);
    const std::int64_t binary_exponent = power.exponent + 63;
    if (k > 0) {
        return (acc * significand).Scaled(binary_exponent);
    }
    return (acc / significand).Scaled(-binary_exponent);
}

std::optional<Extended> EvaluateRealText(const RealTextParts& parts) {
    // Every digit, before and after the point, goes into one extended integer.
    Extended acc;
    for (const char c : parts.mantissa) {
        if (const std::optional<int> digit = DigitValue(c)) {
            acc = acc * Extended(10) + Extended(*digit);
        }
    }
    if (!acc.IsFinite()) {
        return std::nullopt;
    }
    const Extended magnitude = ScaleByPowerOfTen(acc, parts.power);
    if (!magnitude.IsFinite()) {
        return std::nullopt;
    }
    return parts.negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<RealTextParts> ScanRealText(std::string_view text) {
    RealTextParts parts;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        parts.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool after_point = false;
    std::size_t length = 0;
    for (; length < text.size(); ++length) {
        const char c = text[length];
        if (DigitValue(c)) {
            parts.power -= after_point ? 1 : 0;
        } else if (c == '.' && !after_point) {
            after_point = true;
        } else {
            break;
        }
    }
    if (length == 0) {
        return std::nullopt;
    }
    parts.mantissa = text.substr(0, length);
    text.remove_prefix(length);
    if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
        const std::optional<std::int32_t> exponent = ParseIntegerText(text.substr(1));
        if (!exponent || *exponent < -kLargestExponent || *exponent > kLargestExponent) {
            return std::nullopt;
        }
        parts.power += *exponent;
        text = {};
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return parts;
}

Extended ReadReal(std::string_view text) {
    const std::optional<RealTextParts> parts = ScanRealText(SkipLeadingBlanks(text));
    return (parts ? EvaluateRealText(*parts) : std::nullopt).value_or(Extended{});
}

}  // namespace tardimancer::timing
