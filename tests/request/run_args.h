#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "request/request.h"
#include "tests/support/fixed_host.h"

namespace tardimancer::request::testing {

// A command line run as tardimancer-cli runs it, its header at a fixed instant.
inline Result RunArgs(std::vector<std::string_view> args) {
    return Run(args, tardimancer::testing::FixedEpochHost());
}

// A text's lines, without their CR LF ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

}  // namespace tardimancer::request::testing
