#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tardimancer::verify {

// The executable `name` in the first folder of `path` (a PATH value, colon-separated, an empty
// entry being the current folder) that holds one, as an absolute path. A null `path` means
// the system's default search path.
std::optional<std::filesystem::path> FindTool(std::string_view name, const char* path);

}  // namespace tardimancer::verify
