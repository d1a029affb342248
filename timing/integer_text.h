#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tardimancer::timing {

// An integer text with no leading blanks: an optional sign, then decimal digits or "$" and
// hexadecimal digits, and nothing after. No value for a text that is not one. Also read as the
// exponent of a real text.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

}  // namespace tardimancer::timing
