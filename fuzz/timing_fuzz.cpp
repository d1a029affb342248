// Arbitrary bytes for the edit-field readers and arbitrary fields for the period text: nothing
// may crash, every result must stay in its range, and a period text must read back to the value
// it was written from. On x86-64 every reading and conversion must also give the bits the x87
// hardware gives, and the bytes, taken as two extended operands, must give the hardware's
// result in every operation the conversions use.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"
#include "timing/real48.h"
#if TARDIMANCER_X87_LONG_DOUBLE
#include <cmath>
#include <cstring>

#include "tests/timing/hardware_reference.h"
#endif

namespace {

using tardimancer::timing::Extended;
using tardimancer::timing::Real48;
namespace timing = tardimancer::timing;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "timing_fuzz: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// The decimal bounds of the checks, as their nearest extended values.
const Extended kTenToThe36 = timing::ReadReal("1e36");
const Extended kHalfUnitOfTheEighthDecimal = timing::ReadReal("0.5e-8");
const Extended kTenToTheMinus17 = timing::ReadReal("1e-17");

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void CheckStored(Extended value, std::string_view text) {
    try {
        const Real48 stored = timing::StoreReal(value);
        const Extended back = stored.ToExtended();
        if (value.Magnitude() < Extended::PowerOfTwo(-128)) {
            if (!stored.IsZero()) {
                Fail("a magnitude below 2^-128 was stored", text);
            }
        } else if (!((back - value).Magnitude() <= value.Magnitude().Scaled(-40))) {
            Fail("storing moved the value by more than half a unit of 40 bits", text);
        }
    } catch (const timing::OverflowFault&) {
        if (value.Magnitude() < Extended::FromParts(false, 0x1FF'FFFF'FFFF, 86)) {  // 2^127 - 2^86
            Fail("overflow for a storable value", text);
        }
    }
}

void CheckReaders(std::string_view text) {
    const Extended real = timing::ReadReal(text);
    if (!real.IsFinite()) {
        Fail("ReadReal left the extended range", text);
    }
    CheckStored(real, text);

    const std::int32_t integer = timing::ReadInteger(text);
    try {
        if (timing::ReadIntegerStrict(text) != integer) {
            Fail("the two integer readings differ", text);
        }
        // A decimal integer text is also a real text of the same value.
        if (text.find('$') == std::string_view::npos && real != Extended(integer)) {
            Fail("a decimal integer text reads as another real", text);
        }
    } catch (const timing::ConversionFault& fault) {
        if (integer != 0) {
            Fail("the strict reading refused what the other one read", text);
        }
        const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
        if (fault.what() != std::string_view(expected.c_str())) {
            Fail("the conversion fault does not quote the whole text", text);
        }
    }
}

void CheckConversions(std::string_view text) {
    try {
        (void)timing::CalculatePeriod(text);
    } catch (const timing::OverflowFault&) {
    }
    const std::size_t split = text.find('\n');
    const std::string_view time = text.substr(0, split);
    const std::string_view period =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    try {
        (void)timing::CalculateCycles(time, period);
    } catch (const timing::OverflowFault&) {
    } catch (const timing::DivisionFault&) {
    } catch (const timing::InvalidOperationFault&) {
    }
}

// "-"? digits "." 8 digits, the integer part without leading zeros; or the scientific form.
bool IsFixedForm(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || text.size() != point + 9) {
        return false;
    }
    if (point > 1 && text.front() == '0') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && !IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

bool IsScientificForm(std::string_view text) {
    if (text.size() != 26 || (text[0] != ' ' && text[0] != '-') || text[2] != '.' ||
        text[20] != 'E' || (text[21] != '+' && text[21] != '-')) {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (i != 2 && i != 20 && i != 21 && !IsDigit(text[i])) {
            return false;
        }
    }
    return text[1] != '0';
}

void CheckPeriodText(const Real48& value) {
    const std::string text = timing::PeriodText(value);
    const bool fixed = IsFixedForm(text);
    if (!fixed && !IsScientificForm(text)) {
        Fail("period text of neither form", text);
    }
    const Extended exact = value.ToExtended();
    if (fixed != (exact.Magnitude() < kTenToThe36)) {
        Fail("the scientific form does not start at 10^36", text);
    }
    if ((text.front() == '-') != value.IsNegative()) {
        Fail("period text with the wrong sign", text);
    }
    // Half a unit of the 8th decimal (fixed form only), half a unit of the 18th significant
    // digit, and the reading's own rounding.
    const Extended allowed =
        (fixed ? kHalfUnitOfTheEighthDecimal : Extended{}) + exact.Magnitude() * kTenToTheMinus17;
    if (!((timing::ReadReal(text) - exact).Magnitude() <= allowed)) {
        Fail("the period text does not read back to its value", text);
    }
}

#if TARDIMANCER_X87_LONG_DOUBLE
namespace hardware = tardimancer::timing::hardware;
using hardware::Outcome;

void CheckAgainstHardware(std::string_view text) {
    if (!hardware::SameResult(timing::ReadReal(text), hardware::ReadReal(text))) {
        Fail("ReadReal differs from the x87", text);
    }
    if (!(Outcome([&] { return timing::CalculatePeriod(text); }) ==
          Outcome([&] { return hardware::CalculatePeriod(text); }))) {
        Fail("CalculatePeriod differs from the x87", text);
    }
    const std::size_t split = text.find('\n');
    const std::string_view time = text.substr(0, split);
    const std::string_view period =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    if (!(Outcome([&] { return timing::CalculateCycles(time, period); }) ==
          Outcome([&] { return hardware::CalculateCycles(time, period); }))) {
        Fail("CalculateCycles differs from the x87", text);
    }
}

// Ten bytes as an x87 value, made canonical: the leading bit is what the exponent implies.
Extended OperandAt(const std::uint8_t* bytes) {
    std::uint64_t significand = 0;
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&sign_and_exponent, bytes + sizeof significand, sizeof sign_and_exponent);
    const auto exponent = static_cast<std::uint16_t>(sign_and_exponent & 0x7FFFU);
    if (exponent == 0) {
        significand &= ~Extended::kLeadingBit;
    } else {
        significand |= Extended::kLeadingBit;
    }
    return Extended::FromFields((sign_and_exponent & 0x8000U) != 0, exponent, significand);
}

void CheckOperations(const Extended& a, const Extended& b, int n, std::string_view text) {
    const long double x = hardware::ToHardware(a);
    const long double y = hardware::ToHardware(b);
    if (!hardware::SameResult(a + b, x + y) || !hardware::SameResult(a - b, x - y) ||
        !hardware::SameResult(a * b, x * y) || !hardware::SameResult(a / b, x / y)) {
        Fail("arithmetic differs from the x87", text);
    }
    const std::partial_ordering order = a <=> b;
    if ((order < 0) != (x < y) || (order == 0) != (x == y) || (order > 0) != (x > y)) {
        Fail("ordering differs from the x87", text);
    }
    if (!hardware::SameResult(a.Scaled(n), std::ldexp(x, n)) ||
        !hardware::SameResult(a.Floor(), std::floor(x)) ||
        !hardware::SameResult(a.Magnitude(), std::fabs(x))) {
        Fail("scaling, floor or magnitude differs from the x87", text);
    }
    if (a.IsFinite() && std::fabs(x) < 0x1p63L && a.Truncated() != static_cast<std::int64_t>(x)) {
        Fail("truncation differs from the x87", text);
    }
    if (!(Outcome([&] { return timing::StoreReal(a); }) ==
          Outcome([&] { return hardware::StoreReal(x); }))) {
        Fail("storing differs from the x87", text);
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReaders(text);
    CheckConversions(text);
    if (size >= 6) {
        std::uint64_t significand = 0;
        for (std::size_t i = 2; i < 7 && i < size; ++i) {
            significand = (significand << 8) | data[i];
        }
        CheckPeriodText(Real48::FromFields((data[0] & 1U) != 0, data[1], significand));
    }
#if TARDIMANCER_X87_LONG_DOUBLE
    CheckAgainstHardware(text);
    constexpr std::size_t kOperandBytes = 10;
    if (size >= 2 * kOperandBytes + 2) {
        std::int16_t scale = 0;
        std::memcpy(&scale, data + 2 * kOperandBytes, sizeof scale);
        CheckOperations(OperandAt(data), OperandAt(data + kOperandBytes), scale, text);
    }
#endif
    return 0;
}
