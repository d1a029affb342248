#include "cli/verify/tool_search.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace tardimancer::verify {
namespace {

std::string DefaultSearchPath() {
    const std::size_t size = confstr(_CS_PATH, nullptr, 0);
    std::string path(size, '\0');
    if (size == 0 || confstr(_CS_PATH, path.data(), size) == 0) {
        return "/usr/bin:/bin";
    }
    path.resize(size - 1);
    return path;
}

}  // namespace

std::optional<std::filesystem::path> FindTool(std::string_view name, const char* path) {
    const std::string folders = path != nullptr ? std::string(path) : DefaultSearchPath();
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = folders.find(':', start);
        const std::string folder = folders.substr(start, colon - start);
        // An empty or relative entry names a folder by where the user stands (often one that
        // holds files of someone else's): only absolute folders are searched.
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        if (folder.starts_with('/') && access(candidate.c_str(), X_OK) == 0 &&
            std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
        if (colon == std::string::npos) {
            return std::nullopt;
        }
        start = colon + 1;
    }
}

}  // namespace tardimancer::verify
