#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tardimancer::cli {

// Wrong words on the command line or in the environment: one line on standard error, exit 2.
class BadInput : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Action { Generate, Help, Version };

// What a generate request writes: the listing, or only a step of the window's road to it.
enum class Print { Listing, Period, Cycles };

struct Options {
    Action action = Action::Generate;
    Print print = Print::Listing;
    std::optional<std::int32_t> cycles;
    // Read later by the edit fields' own text rules, so kept as typed.
    std::optional<std::string> mhz;
    std::optional<std::string> ms;
};

// Reads the arguments after the program name.
Options ParseOptions(std::span<const std::string_view> args);

// A requested cycle count: a whole decimal number from 1 to 2147483647.
std::int32_t ParseCycleCount(std::string_view text);

// SOURCE_DATE_EPOCH, when set: a plain non-negative integer of seconds.
std::optional<std::int64_t> ParseSourceDateEpoch(const char* value);

std::string UsageText();

}  // namespace tardimancer::cli
