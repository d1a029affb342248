#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/output_descriptor.h"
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

mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text) {
    const std::string target = Target(path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    const int missing = exists ? 0 : errno;
    if (exists) {
        // A device, a pipe or a folder is not replaced by a file.
        if (!S_ISREG(existing.st_mode)) {
            return std::string("not a regular file");
        }
        // The new file would take this name alone, the other names keeping the old text.
        if (existing.st_nlink > 1) {
            return std::string("it has other hard links, which would keep the old text");
        }
    } else {
        // Created through the link, the file would appear wherever the link points.
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return missing == ENOENT ? std::string("a symbolic link to a missing file")
                                     : Reason(missing);
        }
    }
    const std::string folder = FolderOf(target);
    const std::size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "/." + name + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return "folder '" + folder + "': " + Reason(errno);
    }
    std::optional<std::string> failure = WriteToDescriptor(fd, text);
    // The replacement keeps the file's owner and group where the process may give them (root,
    // or an owner in the file's group), and never a set-user-ID or set-group-ID bit: a delay
    // listing is no program to run with another's rights.
    if (!failure && exists && fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        // Neither the owner nor the group: the replacement is the writer's, as a new file is.
    }
    const mode_t mode = exists ? existing.st_mode & 0777 : CreationMode();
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
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return std::nullopt;
}

}  // namespace tardimancer::cli
