#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string_view>

namespace tardimancer::cli {

inline constexpr int kExitListing = 0;
inline constexpr int kExitFault = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitWriteError = 4;

// Looks up an environment variable; null when it is not set.
using Environment = std::function<const char*(const char*)>;

// The whole command: reads the arguments, writes the result to `out` and any complaint to
// `err` as one line, and returns the exit status. The result is written whole or not at all
// (a refusal or a fault found on the way writes nothing to `out`); a write that `out` does
// not take is a complaint and a status of its own.
int Run(std::span<const std::string_view> args, const Environment& env, std::ostream& out,
        std::ostream& err);

}  // namespace tardimancer::cli
