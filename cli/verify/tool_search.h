#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tardimancer::verify {

// The executable `name` in the first folder of `path` (a PATH value, colon-separated) that
// holds one, as an absolute path. Empty and relative entries are skipped, so nothing in the
// current folder runs by its name. A null `path` means the system's default search path.
std::optional<std::filesystem::path> FindTool(std::string_view name, const char* path);

}  // namespace tardimancer::verify
