#pragma once

// The hardware the portable extended type is held to: the x87 80-bit long double, with the
// conversions computed in it, step for step as the portable code takes them. Built only
// where long double is that format.

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "timing/extended.h"
#include "timing/faults.h"
#include "timing/real48.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "long double is not the x87 format");

namespace tardimancer::timing::hardware {

long double ToHardware(const Extended& value);
Extended FromHardware(long double value);

// The same bits, or both not-a-number (the x87 keeps a payload the conversions never look at).
bool SameResult(const Extended& portable, long double hardware);

Real48 StoreReal(long double value);
long double ReadReal(std::string_view text);
Real48 CalculatePeriod(std::string_view frequency_text);
std::int32_t CalculateCycles(std::string_view time_text, std::string_view period_text);

// A conversion's result, or the message of its fault: what the user would see of it.
template <typename Convert>
auto Outcome(const Convert& convert) {
    using Result = std::variant<decltype(convert()), std::string>;
    try {
        return Result(std::in_place_index<0>, convert());
    } catch (const Fault& fault) {
        return Result(std::in_place_index<1>, fault.what());
    }
}

}  // namespace tardimancer::timing::hardware
