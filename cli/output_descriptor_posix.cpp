#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <vector>

#include "cli/output_descriptor.h"

namespace tardimancer::cli {
namespace {

// The kernel's limit on symbolic links followed for one path.
constexpr int kMaxLinks = 40;

std::optional<std::string> Resolved(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    std::string result(resolved);
    free(resolved);
    return result;
}

// A descriptor's number as the kernel names its entry: decimal digits alone.
std::optional<int> Number(std::string_view digits) {
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || n < 0) {
        return std::nullopt;
    }
    return n;
}

std::optional<std::string> LinkTarget(const std::string& path) {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) == buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::optional<int> DescriptorNamed(const std::string& path) {
    if (path == "-") {
        return STDOUT_FILENO;
    }
    // The folders of this process's descriptors as the kernel spells them (/proc/PID/fd and
    // the thread's); /dev/fd and /proc/self lead to them.
    const std::optional<std::string> own[] = {Resolved("/proc/self/fd"),
                                              Resolved("/proc/thread-self/fd")};
    std::string step = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        const std::size_t slash = step.find_last_of('/');
        const std::string folder =
            slash == std::string::npos ? "." : (slash == 0 ? "/" : step.substr(0, slash));
        const std::string name = slash == std::string::npos ? step : step.substr(slash + 1);
        const std::optional<std::string> where = Resolved(folder);
        if (!where) {
            return std::nullopt;
        }
        for (const auto& descriptors : own) {
            if (descriptors && *where == *descriptors) {
                return Number(name);
            }
        }
        const std::string here = (*where == "/" ? "" : *where) + "/" + name;
        struct stat s {};
        if (lstat(here.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) {
            return std::nullopt;
        }
        const std::optional<std::string> target = LinkTarget(here);
        if (!target) {
            return std::nullopt;
        }
        step = target->starts_with('/') ? *target : *where + "/" + *target;
    }
    return std::nullopt;
}

std::optional<std::string> WriteToDescriptor(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::string(std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

}  // namespace tardimancer::cli
