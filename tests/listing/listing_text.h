#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "listing/header_clock.h"

namespace tardimancer::listing::testing {

// Lines joined as the memo holds them: each ends in CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    return lines;
}

// Line `i` of a listing, or a test failure (not a crash) when the listing is shorter.
inline std::string LineAt(const std::vector<std::string>& lines, std::size_t i) {
    if (i >= lines.size()) {
        ADD_FAILURE() << "line " << i << " was expected, but the listing has only " << lines.size()
                      << " lines";
        return "<missing line>";
    }
    return lines[i];
}

// 14:05:09 on 7 March 1999, with the forms of a user who has set none.
inline HeaderClock MarchSeventh1999() {
    return HeaderClock{[] { return CivilTime{1999, 3, 7, 14, 5, 9}; }, {}};
}

}  // namespace tardimancer::listing::testing
