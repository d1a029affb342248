#include "timing/integer_text.h"

#include <limits>

#include "timing/faults.h"
#include "timing/number_texts.h"
#include "timing/text_scan.h"

namespace tardimancer::timing {

namespace {

constexpr std::uint64_t kLargestMagnitude = std::uint64_t{1} << 31;  // of -2147483648
constexpr std::uint64_t kLargestPattern = std::numeric_limits<std::uint32_t>::max();

// One or more digits of `base` whose value does not pass `largest`.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, unsigned base,
                                         std::uint64_t largest) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::optional<int> digit = base == 16 ? HexDigitValue(c) : DigitValue(c);
        if (!digit) {
            return std::nullopt;
        }
        value = value * base + static_cast<std::uint64_t>(*digit);
        if (value > largest) {
            return std::nullopt;
        }
    }
    return value;
}

// The digits are a 32-bit two's complement pattern; a "-" negates it, wrapping like the
// machine does ("-$80000000" stays -2147483648).
std::optional<std::int32_t> ParseHexadecimal(std::string_view digits, bool negative) {
    const std::optional<std::uint64_t> pattern = ParseDigits(digits, 16, kLargestPattern);
    if (!pattern) {
        return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(*pattern);
    if (negative) {
        bits = 0U - bits;
    }
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) {
    const std::optional<std::uint64_t> magnitude = ParseDigits(digits, 10, kLargestMagnitude);
    if (!magnitude) {
        return std::nullopt;
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
        return ParseHexadecimal(text.substr(1), negative);
    }
    return ParseDecimal(text, negative);
}

std::int32_t ReadInteger(std::string_view text) {
    return ParseIntegerText(SkipLeadingBlanks(text)).value_or(0);
}

std::int32_t ReadIntegerStrict(std::string_view text) {
    const std::optional<std::int32_t> value = ParseIntegerText(SkipLeadingBlanks(text));
    if (!value) {
        throw ConversionFault(text);
    }
    return *value;
}

}  // namespace tardimancer::timing
