#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tardimancer::cli {

// The descriptor of this process that an --output path names, if it names one: `-` is
// standard output (1), and so, on Linux, is any path that leads through symbolic links to the
// process's own descriptor 1 (/dev/stdout, /dev/fd/1, /proc/self/fd/1); /dev/fd/N and its
// kin name descriptor N. Such a path is written through the descriptor, as standard output is,
// never by replacing the file behind it: a file opened for appending is appended to and keeps
// its inode, a pipe gets the text. Nothing for a path that names a file.
std::optional<int> DescriptorNamed(const std::string& path);

// Writes all of `text` through the descriptor; the system's reason when it does not take it.
std::optional<std::string> WriteToDescriptor(int fd, std::string_view text);

}  // namespace tardimancer::cli
