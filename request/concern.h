#pragma once

#include <cstddef>
#include <string>

namespace tardimancer::request {

// The word of the command line, or the variable of the environment, that a complaint is
// about: what a front end with a control for each option marks as the one at fault.
struct Concern {
    // Which part of a NAME=TIME word is at fault: the time (or the whole value) or the name.
    enum class Part { Value, Name };

    std::string option;          // "--cycles", "--delay", "SOURCE_DATE_EPOCH", ...
    std::size_t occurrence = 0;  // which of the option's words, from 0 (for --delay)
    Part part = Part::Value;

    bool operator==(const Concern&) const = default;
};

}  // namespace tardimancer::request
