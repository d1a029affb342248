#include "timing/exact_delay.h"

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <limits>

namespace tardimancer::timing {
namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;

// Beyond this a count cannot fall inside 1..2147483647 in any useful way, and the rational
// arithmetic stays small however the text was made.
constexpr std::size_t kMaxDigits = 30;

struct Unit {
    std::string_view name;
    int exponent;
};

constexpr std::array<Unit, 3> kClockUnits{{{"Hz", 0}, {"kHz", 3}, {"MHz", 6}}};
constexpr std::array<Unit, 5> kDelayUnits{
    {{"s", 0}, {"ms", -3}, {"us", -6}, {"ns", -9}, {"cycles", 0}}};
constexpr std::string_view kCyclesUnit = "cycles";

template <std::size_t N>
ExactQuantity ReadQuantity(std::string_view text, const std::array<Unit, N>& units,
                           std::string_view unit_list, std::string_view example) {
    const std::string rule = std::string("a decimal number and ") + std::string(unit_list) +
                             ", like " + std::string(example);
    const std::string_view number = text.substr(0, text.find_first_not_of("0123456789."));
    if (number.empty()) {
        throw ExactTextError("is not " + rule);
    }
    const auto point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
        fraction.find('.') != std::string_view::npos) {
        throw ExactTextError(
            "has a malformed number: write digits with at most one point and a "
            "digit on each side of it, like 0.5");
    }
    if (whole.size() + fraction.size() > kMaxDigits) {
        throw ExactTextError("has a number of more than 30 digits");
    }
    std::string_view unit = text.substr(number.size());
    if (unit.starts_with(' ')) {
        unit.remove_prefix(1);
    }
    if (unit.empty()) {
        throw ExactTextError("has no unit: write " + rule);
    }
    const auto found =
        std::find_if(units.begin(), units.end(), [unit](const Unit& u) { return u.name == unit; });
    if (found == units.end()) {
        throw ExactTextError("has an unknown unit: write " + rule + " (the case matters)");
    }
    std::string digits = std::string(whole) + std::string(fraction);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return {digits, found->exponent - static_cast<int>(fraction.size()), std::string(number),
            std::string(unit)};
}

cpp_rational PowerOfTen(int exponent) {
    const cpp_int power =
        boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(std::abs(exponent)));
    return exponent < 0 ? cpp_rational(cpp_int(1), power) : cpp_rational(power);
}

cpp_rational ValueOf(const ExactQuantity& q) {
    return cpp_rational(cpp_int(q.significand)) * PowerOfTen(q.exponent);
}

cpp_int Floor(const cpp_rational& r) {
    const cpp_int n = boost::multiprecision::numerator(r);
    const cpp_int d = boost::multiprecision::denominator(r);
    cpp_int q = n / d;  // truncates toward zero
    if (n < 0 && q * d != n) {
        --q;
    }
    return q;
}

cpp_int Rounded(const cpp_rational& r, Rounding rounding) {
    switch (rounding) {
        case Rounding::Up:
            return -Floor(-r);
        case Rounding::Down:
            return Floor(r);
        case Rounding::Nearest:
            break;
    }
    return Floor(r + cpp_rational(1, 2));  // a tie rounds up
}

// `r` in decimal, rounded to nearest (a tie away from zero) at `fraction_digits`, trailing
// zeros dropped, and whether that is its exact value.
Decimal DecimalOf(const cpp_rational& r, int fraction_digits) {
    const cpp_rational scaled = abs(r) * PowerOfTen(fraction_digits);
    const cpp_int n = Floor(scaled + cpp_rational(1, 2));
    std::string digits = n.str();
    const auto width = static_cast<std::size_t>(fraction_digits);
    if (digits.size() <= width) {
        digits.insert(0, width + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - width, ".");
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') {
        digits.pop_back();
    }
    const std::string sign = r < 0 && digits != "0" ? "-" : "";
    return {sign + digits, cpp_rational(n) == scaled};
}

// The unit a time is best read in: the largest of s, ms, us and ns that it reaches, else ns.
const Unit& TimeUnitFor(const cpp_rational& seconds) {
    const Unit* smallest = nullptr;
    for (const Unit& unit : kDelayUnits) {
        if (unit.name == kCyclesUnit) {
            continue;
        }
        if (seconds >= PowerOfTen(unit.exponent)) {
            return unit;
        }
        smallest = &unit;
    }
    return *smallest;
}

std::string_view RoundingWords(Rounding rounding) {
    switch (rounding) {
        case Rounding::Up:
            return "rounded up";
        case Rounding::Down:
            return "rounded down";
        case Rounding::Nearest:
            break;
    }
    return "rounded to nearest";
}

}  // namespace

ExactQuantity ReadClock(std::string_view text) {
    return ReadQuantity(text, kClockUnits, "Hz, kHz or MHz", "4MHz");
}

ExactQuantity ReadDelay(std::string_view text) {
    return ReadQuantity(text, kDelayUnits, "s, ms, us or ns, or cycles", "1.5ms");
}

bool IsCycles(const ExactQuantity& delay) {
    return delay.unit == kCyclesUnit;
}

ExactCount CountCycles(const ExactQuantity& delay, const std::optional<ExactQuantity>& clock,
                       Rounding rounding) {
    if (!IsCycles(delay) && !clock) {
        throw std::invalid_argument("a delay in a time unit needs a clock");
    }
    const cpp_rational requested = ValueOf(delay);
    const std::optional<cpp_rational> hertz =
        clock ? std::optional<cpp_rational>(ValueOf(*clock)) : std::nullopt;
    const cpp_rational exact = IsCycles(delay) ? requested : requested * *hertz / 4;
    const cpp_int count = Rounded(exact, rounding);
    const std::string count_text = count.str();
    if (count < 1 || count > std::numeric_limits<std::int32_t>::max()) {
        throw ExactTextError("comes to " + count_text + " cycles (" +
                             std::string(RoundingWords(rounding)) +
                             "); a routine takes 1 to 2147483647");
    }

    ExactCount result;
    result.cycles = count.convert_to<std::int32_t>();
    if (cpp_rational(count) != exact) {
        result.rounded_from = DecimalOf(exact, 12);
    }
    if (hertz && *hertz != 0) {
        const cpp_rational achieved = cpp_rational(count) * 4 / *hertz;
        const Unit& unit =
            IsCycles(delay)
                ? TimeUnitFor(achieved)
                : *std::find_if(kDelayUnits.begin(), kDelayUnits.end(),
                                [&delay](const Unit& u) { return u.name == delay.unit; });
        result.achieved = DecimalOf(achieved / PowerOfTen(unit.exponent), 9);
        result.achieved_unit = unit.name;
    }
    const cpp_rational error = cpp_rational(count) - exact;
    result.error_cycles = DecimalOf(error, 12);
    result.error_ppm = DecimalOf(error / exact * 1000000, 6);
    return result;
}

std::optional<Decimal> RepeatedError(const ExactQuantity& delay,
                                     const std::optional<ExactQuantity>& clock,
                                     std::int32_t cycles, int times) {
    if (IsCycles(delay) || !clock) {
        return std::nullopt;
    }
    const cpp_rational exact = ValueOf(delay) * ValueOf(*clock) / 4;
    const cpp_rational error = (cpp_rational(cycles) - exact) * times;
    if (error == 0) {
        return std::nullopt;
    }
    return DecimalOf(error, 12);
}

}  // namespace tardimancer::timing
