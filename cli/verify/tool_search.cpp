#include "cli/verify/tool_search.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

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

std::optional<std::map<std::string, std::filesystem::path, std::less<>>> FindTools(
    std::span<const NeededTool> wanted, const char* path, std::string_view option,
    std::string& missing_line) {
    std::map<std::string, std::filesystem::path, std::less<>> found;
    std::vector<std::string_view> names;
    std::vector<std::string_view> packages;
    for (const NeededTool& tool : wanted) {
        if (const auto where = FindTool(tool.name, path)) {
            found.emplace(tool.name, *where);
            continue;
        }
        names.push_back(tool.name);
        if (std::find(packages.begin(), packages.end(), tool.package) == packages.end()) {
            packages.push_back(tool.package);
        }
    }
    if (names.empty()) {
        return found;
    }
    const auto joined = [](const std::vector<std::string_view>& words) {
        std::string text;
        for (std::size_t i = 0; i < words.size(); ++i) {
            text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + std::string(words[i]);
        }
        return text;
    };
    missing_line = std::string(option) + " needs " + joined(names) +
                   (names.size() == 1 ? ", which is" : ", which are") +
                   " not on PATH: install the Debian " +
                   (packages.size() == 1 ? "package " : "packages ") + joined(packages);
    return std::nullopt;
}

}  // namespace tardimancer::verify
