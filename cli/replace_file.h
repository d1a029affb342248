#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "request/echo_text.h"

namespace tardimancer::cli {

// Puts `text` in place of the file at `path` at once: the text goes into a new file in the
// same folder, is flushed to the disk, and only then renamed over `path`, so that a reader
// (a build) finds the old file or the whole new one, never part of it, whatever stops the
// writing. A file that exists keeps its permissions (a symbolic link is followed to it); a
// new one gets those of a file the user creates (0666 less the umask). Returns nothing on
// success; otherwise the system's reason, with `path` as it was and the new file removed.
// One implementation per platform.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text);

// How the platform's messages write a path.
extern const request::PathForm kPathForm;

}  // namespace tardimancer::cli
