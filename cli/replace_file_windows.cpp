#include <windows.h>
// windows.h names its own ReplaceFile (ReplaceFileA or W) by a macro.
#undef ReplaceFile

#include <cstdint>
#include <string>

#include "cli/replace_file.h"
#include "cli/windows_text.h"

namespace tardimancer::cli {

const request::PathForm kPathForm = request::PathForm::kWindows;

namespace {

// The system's words for an error, one line without the closing full stop, as strerror gives
// them on POSIX.
std::string Reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                              words.back() == L' ' || words.back() == L'.')) {
        words.pop_back();
    }
    return words.empty() ? "error " + std::to_string(error) : Utf8FromWide(words);
}

// The absolute path, as long as it is (GetFullPathNameW resolves the current folder, "..",
// "." and forward slashes); empty when the system cannot make one.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(path.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return {};
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);  // the size asked for, the terminating null included
    }
}

bool StartsWith(const std::wstring& text, std::wstring_view start) {
    return text.compare(0, start.size(), start) == 0;
}

// An absolute path in the form that every file function takes at any length, past MAX_PATH:
// the prefix \\?\ (\\?\UNC\ for a share), which also turns the system's parsing off, so the
// path must be whole and clean, as FullPath makes it.
std::wstring LongForm(const std::wstring& full) {
    if (StartsWith(full, L"\\\\?\\")) {
        return full;
    }
    if (StartsWith(full, L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

// Six letters and digits for a name no other run is likely to take at the same moment. The
// file is made only where no file of that name is (CREATE_NEW), so a clash costs another
// try, never another program's file.
std::wstring Suffix(std::uint64_t seed) {
    constexpr std::wstring_view kLetters =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // splitmix64: every bit of the seed reaches every letter.
    seed += 0x9E3779B97F4A7C15ull;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    seed ^= seed >> 31;
    std::wstring suffix;
    for (int i = 0; i < 6; ++i, seed /= kLetters.size()) {
        suffix += kLetters[seed % kLetters.size()];
    }
    return suffix;
}

std::uint64_t Seed() {
    LARGE_INTEGER ticks{};
    QueryPerformanceCounter(&ticks);
    return static_cast<std::uint64_t>(ticks.QuadPart) ^
           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
}

// The new file, named .NAME.XXXXXX beside NAME as on POSIX, open for writing and shared with
// no one until it is closed.
struct NewFile {
    std::wstring path;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// The folder of a path that FullPath made, as a message names it: C:\ for a file at the top of
// the drive.
std::string FolderShown(const std::wstring& full) {
    std::wstring folder = full.substr(0, full.find_last_of(L'\\'));
    if (!folder.empty() && folder.back() == L':') {
        folder += L'\\';
    }
    return Utf8FromWide(folder);
}

// Any failure here is the folder's (missing, its permissions, a read-only drive), and the
// reason names it, as on POSIX, not only the file, which may not even exist.
std::optional<std::string> CreateBeside(const std::wstring& folder, const std::wstring& name,
                                        const std::string& shown, NewFile& file) {
    const std::uint64_t seed = Seed();
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
        file.path = folder + L"\\." + name + L"." + Suffix(seed + attempt);
        file.handle = CreateFileW(file.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.handle != INVALID_HANDLE_VALUE) {
            return std::nullopt;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return "folder '" + shown + "': " + Reason(error);
        }
    }
    return "folder '" + shown + "': " + Reason(ERROR_FILE_EXISTS);
}

std::optional<std::string> WriteAll(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        const DWORD chunk = text.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(text.size());
        DWORD written = 0;
        if (!WriteFile(file, text.data(), chunk, &written, nullptr)) {
            return Reason(GetLastError());
        }
        text.remove_prefix(written);
    }
    return std::nullopt;
}

// Whether another program holds the file open without sharing its deletion (an editor, a
// build reading it, a second run): the system then refuses to replace it until it lets go.
bool HeldOpen(const std::wstring& path) {
    const HANDLE probe =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Moves the new file over the target; while another program holds the target open, tries
// again for two seconds before saying so.
std::optional<std::string> MoveOver(const std::wstring& from, const std::wstring& to) {
    constexpr int kTries = 20;
    constexpr DWORD kPauseMs = 100;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return std::nullopt;
        }
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && HeldOpen(to));
        if (!held) {
            return Reason(error);
        }
        if (attempt == kTries) {
            return std::string("the file is in use by another program");
        }
        Sleep(kPauseMs);
    }
}

// The checks before the new file is made: a path that names a file that may be replaced.
std::optional<std::string> Refusal(const std::wstring& full, const std::wstring& path) {
    // \\.\ names a device (NUL, CON, COM1, in whatever folder it was given).
    if (StartsWith(full, L"\\\\.\\") || full.back() == L'\\') {
        return std::string("not a regular file");
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::string("not a regular file");
    }
    // Read-only says the file is not to be changed (checked in, released): it stays as it
    // is, never replaced by a file that can be written.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return std::string("the file is read-only");
    }
    return std::nullopt;
}

std::optional<std::string> Replace(const std::wstring& target, std::string_view text) {
    const std::wstring full = FullPath(target);
    if (full.empty()) {
        return Reason(GetLastError());
    }
    const std::wstring path = LongForm(full);
    if (auto refusal = Refusal(full, path)) {
        return refusal;
    }
    const std::size_t cut = path.find_last_of(L'\\');
    NewFile file;
    if (auto failure =
            CreateBeside(path.substr(0, cut), path.substr(cut + 1), FolderShown(full), file)) {
        return failure;
    }
    std::optional<std::string> failure = WriteAll(file.handle, text);
    if (!failure && !FlushFileBuffers(file.handle)) {
        failure = Reason(GetLastError());
    }
    if (!CloseHandle(file.handle) && !failure) {
        failure = Reason(GetLastError());
    }
    if (!failure) {
        failure = MoveOver(file.path, path);
    }
    if (failure) {
        DeleteFileW(file.path.c_str());
    }
    return failure;
}

}  // namespace

// Windows has no umask or mode bits to keep: the new file takes the folder's inherited
// permissions, as any file created there does.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text) {
    return Replace(WideFromUtf8(path), text);
}

}  // namespace tardimancer::cli
