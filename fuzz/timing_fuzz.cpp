// Arbitrary bytes for the edit-field readers and arbitrary fields for the period text: nothing
// may crash, every result must stay in its range, and a period text must read back to the value
// it was written from.

#include <cmath>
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

namespace {

using tardimancer::timing::Extended;
using tardimancer::timing::Real48;
namespace timing = tardimancer::timing;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "timing_fuzz: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void CheckStored(Extended value, std::string_view text) {
    try {
        const Real48 stored = timing::StoreReal(value);
        const Extended back = stored.ToExtended();
        if (std::fabs(value) < 0x1p-128L) {
            if (!stored.IsZero()) {
                Fail("a magnitude below 2^-128 was stored", text);
            }
        } else if (!(std::fabs(back - value) <= std::fabs(value) * 0x1p-40L)) {
            Fail("storing moved the value by more than half a unit of 40 bits", text);
        }
    } catch (const timing::OverflowFault&) {
        if (std::fabs(value) < 0x1p127L - 0x1p86L) {
            Fail("overflow for a storable value", text);
        }
    }
}

void CheckReaders(std::string_view text) {
    const Extended real = timing::ReadReal(text);
    if (!std::isfinite(real)) {
        Fail("ReadReal left the extended range", text);
    }
    CheckStored(real, text);

    const std::int32_t integer = timing::ReadInteger(text);
    try {
        if (timing::ReadIntegerStrict(text) != integer) {
            Fail("the two integer readings differ", text);
        }
        // A decimal integer text is also a real text of the same value.
        if (text.find('$') == std::string_view::npos && real != integer) {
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
    if (fixed != (std::fabs(exact) < 1e36L)) {
        Fail("the scientific form does not start at 10^36", text);
    }
    if ((text.front() == '-') != value.IsNegative()) {
        Fail("period text with the wrong sign", text);
    }
    // Half a unit of the 8th decimal (fixed form only), half a unit of the 18th significant
    // digit, and the reading's own rounding.
    const Extended allowed = (fixed ? 0.5e-8L : 0) + std::fabs(exact) * 1e-17L;
    if (!(std::fabs(timing::ReadReal(text) - exact) <= allowed)) {
        Fail("the period text does not read back to its value", text);
    }
}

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
    return 0;
}
