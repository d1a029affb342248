#pragma once

#include <optional>
#include <string_view>

namespace tardimancer::timing {

// Only the space character counts as a blank; a tab is an ordinary character.
inline std::string_view SkipLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

inline std::optional<int> DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return std::nullopt;
}

inline std::optional<int> HexDigitValue(char c) {
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return DigitValue(c);
}

}  // namespace tardimancer::timing
