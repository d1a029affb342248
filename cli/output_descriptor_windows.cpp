#include <io.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "cli/output_descriptor.h"

namespace tardimancer::cli {

// Windows has no folder of descriptors: only the usual `-` names one.
std::optional<int> DescriptorNamed(const std::string& path) {
    if (path == "-") {
        return 1;
    }
    return std::nullopt;
}

std::optional<std::string> WriteToDescriptor(int fd, std::string_view text) {
    while (!text.empty()) {
        const unsigned chunk = text.size() > INT_MAX ? INT_MAX : static_cast<unsigned>(text.size());
        const int n = _write(fd, text.data(), chunk);
        if (n < 0) {
            return std::string(std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

}  // namespace tardimancer::cli
