#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "request/echo_text.h"

namespace tardimancer::cli {

// Puts `text` in place of the file at `path` at once: the text goes into a new file in the
// same folder, is flushed to the disk, and only then renamed over `path`, so that a reader
// (a build) finds the old file or the whole new one, never part of it, whatever stops the
// writing. A file that exists keeps its permissions, less any set-user-ID and set-group-ID
// bit, and its owner and group where the process may give them (a symbolic link is followed to
// it); a new one gets those of a file the user creates (0666 less the umask). Refused, so that
// nothing the user holds goes stale or appears elsewhere: a file with other hard links, a
// symbolic link to a missing file, and whatever is not a regular file. Returns nothing on
// success; otherwise the reason (naming the folder when the folder takes no new file), with
// `path` as it was and the new file removed.
// One implementation per platform.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text);

// How the platform's messages write a path.
extern const request::PathForm kPathForm;

}  // namespace tardimancer::cli
