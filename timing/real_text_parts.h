#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tardimancer::timing {

// A real text taken apart, before any arithmetic: its value is the mantissa's digits read as
// one integer, times 10^power.
struct RealTextParts {
    bool negative = false;
    std::string_view mantissa;  // the digits, with at most one point among them
    std::int64_t power = 0;     // the exponent less the number of digits after the point
};

// The parts of a real text that starts at its first non-blank; nullopt when it is not one.
std::optional<RealTextParts> ScanRealText(std::string_view text);

}  // namespace tardimancer::timing
