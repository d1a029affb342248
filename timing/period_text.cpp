#include <cstdint>
#include <string>

#include "timing/big_natural.h"
#include "timing/number_texts.h"

namespace tardimancer::timing {

namespace {

constexpr std::size_t kSignificantDigits = 18;
constexpr std::size_t kDecimals = 8;
constexpr std::int64_t kScientificFromExponent = 36;
constexpr int kExponentWidth = 4;

constexpr int kBias = 129;
constexpr int kStoredBits = 39;

// digits * 10^scale
struct Decimal {
    std::string digits;
    std::int64_t scale = 0;
};

// Every stored real is significand * 2^j with a 40-bit significand, so its decimal expansion
// is finite and short enough to write out in full: rounding then happens once, on exact digits.
Decimal ExactMagnitude(const Real48& value) {
    BigNatural number((std::uint64_t{1} << kStoredBits) | value.StoredSignificand());
    std::int64_t j = std::int64_t{value.Exponent()} - kBias - kStoredBits;
    Decimal exact;
    if (j < 0) {
        exact.scale = j;  // m / 2^n = m * 5^n / 10^n
        for (; j < 0; ++j) {
            number.MultiplyBy(5);
        }
    }
    for (; j > 0; --j) {
        number.MultiplyBy(2);
    }
    exact.digits = number.ToDecimal();
    return exact;
}

// One unit more in the last place; true when the carry runs out of the front.
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// To nearest, a tie to even, as the arithmetic everywhere else rounds.
Decimal RoundToSignificantDigits(Decimal value) {
    if (value.digits.size() <= kSignificantDigits) {
        return value;
    }
    const std::string dropped = value.digits.substr(kSignificantDigits);
    value.digits.resize(kSignificantDigits);
    value.scale += static_cast<std::int64_t>(dropped.size());
    const bool beyond_half = dropped.find_first_not_of('0', 1) != std::string::npos;
    const bool odd = (value.digits.back() - '0') % 2 != 0;
    if (dropped.front() > '5' || (dropped.front() == '5' && (beyond_half || odd))) {
        if (Increment(value.digits)) {
            value.digits.insert(value.digits.begin(), '1');
            value.digits.pop_back();
            ++value.scale;
        }
    }
    return value;
}

std::string ScientificText(bool negative, const Decimal& value) {
    std::string digits = value.digits;
    digits.resize(kSignificantDigits, '0');
    const std::int64_t exponent = static_cast<std::int64_t>(value.digits.size()) - 1 + value.scale;
    std::string exponent_digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exponent_digits.size() < kExponentWidth) {
        exponent_digits.insert(0, kExponentWidth - exponent_digits.size(), '0');
    }
    return std::string(1, negative ? '-' : ' ') + digits.front() + '.' + digits.substr(1) + 'E' +
           (exponent < 0 ? '-' : '+') + exponent_digits;
}

// The digits cut after the 8th decimal, the first dropped digit alone deciding.
std::string FixedText(bool negative, const Decimal& value) {
    std::string whole = value.digits;
    std::string fraction;
    if (value.scale >= 0) {
        whole.append(static_cast<std::size_t>(value.scale), '0');
    } else {
        const auto fraction_digits = static_cast<std::size_t>(-value.scale);
        if (fraction_digits > whole.size()) {
            whole.insert(0, fraction_digits - whole.size(), '0');
        }
        fraction = whole.substr(whole.size() - fraction_digits);
        whole.erase(whole.size() - fraction_digits);
    }
    if (fraction.size() > kDecimals) {
        const bool up = fraction[kDecimals] >= '5';
        fraction.resize(kDecimals);
        if (up) {
            std::string all = whole + fraction;
            if (Increment(all)) {
                all.insert(all.begin(), '1');
            }
            whole = all.substr(0, all.size() - kDecimals);
            fraction = all.substr(all.size() - kDecimals);
        }
    }
    fraction.resize(kDecimals, '0');
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.empty()) {
        whole = "0";
    }
    return (negative ? "-" : "") + whole + '.' + fraction;
}

}  // namespace

std::string PeriodText(const Real48& value) {
    if (value.IsZero()) {
        return FixedText(false, Decimal{"0", 0});
    }
    const Decimal exact = ExactMagnitude(value);
    const Decimal rounded = RoundToSignificantDigits(exact);
    const std::int64_t exponent = static_cast<std::int64_t>(exact.digits.size()) - 1 + exact.scale;
    if (exponent >= kScientificFromExponent) {
        return ScientificText(value.IsNegative(), rounded);
    }
    return FixedText(value.IsNegative(), rounded);
}

std::string CycleText(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace tardimancer::timing
