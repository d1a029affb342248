#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tardimancer::verify {

// The executable `name` in the first folder of `path` (a PATH value, colon-separated) that
// holds one, as an absolute path. Empty and relative entries are skipped, so nothing in the
// current folder runs by its name. A null `path` means the system's default search path.
std::optional<std::filesystem::path> FindTool(std::string_view name, const char* path);

// A tool an option runs, and the Debian package that holds it.
struct NeededTool {
    std::string_view name;     // "gpasm"
    std::string_view package;  // "gputils"
};

// Every tool of `wanted` as FindTool finds it on `path`, by name; or, when one is missing,
// nothing, and `missing_line` says so in one line for `option`: "--verify needs gpasm and
// gpsim, which are not on PATH: install the Debian packages gputils and gpsim".
std::optional<std::map<std::string, std::filesystem::path, std::less<>>> FindTools(
    std::span<const NeededTool> wanted, const char* path, std::string_view option,
    std::string& missing_line);

}  // namespace tardimancer::verify
