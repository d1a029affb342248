#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/replace_file.h"

namespace tardimancer::cli {

const request::PathForm kPathForm = request::PathForm::kPosix;

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// The file a path names, through any symbolic links; the path itself when it names nothing.
std::string Target(const std::string& path) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        std::string target(resolved);
        free(resolved);
        return target;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Reason(errno);
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text) {
    const std::string target = Target(path);
    struct stat existing {};
    mode_t mode = CreationMode();
    if (stat(target.c_str(), &existing) == 0) {
        // A device, a pipe or a folder is not replaced by a file.
        if (!S_ISREG(existing.st_mode)) {
            return std::string("not a regular file");
        }
        mode = existing.st_mode & 07777;
    }
    const std::size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = FolderOf(target) + "/." + name + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return Reason(errno);
    }
    std::optional<std::string> failure = WriteAll(fd, text);
    if (!failure && fchmod(fd, mode) != 0) {
        failure = Reason(errno);
    }
    if (!failure && fsync(fd) != 0) {
        failure = Reason(errno);
    }
    if (close(fd) != 0 && !failure) {
        failure = Reason(errno);
    }
    if (!failure && rename(temporary.data(), target.c_str()) != 0) {
        failure = Reason(errno);
    }
    if (failure) {
        unlink(temporary.data());
        return failure;
    }
    // The rename itself reaches the disk with the folder; where the folder cannot be flushed
    // the file is whole all the same, old or new.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return std::nullopt;
}

}  // namespace tardimancer::cli
