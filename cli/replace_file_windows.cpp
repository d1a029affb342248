#include <windows.h>
// windows.h names its own ReplaceFile (ReplaceFileA or W) by a macro.
#undef ReplaceFile

#include <string>

#include "cli/replace_file.h"
#include "listing/windows_text.h"

namespace tardimancer::cli {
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
    return words.empty() ? "error " + std::to_string(error) : listing::Utf8FromWide(words);
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return L".";
    }
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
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

}  // namespace

// Windows has no umask or mode bits to keep: the new file takes the folder's inherited
// permissions, as any file created there does.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text) {
    const std::wstring target = listing::WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::string("not a regular file");
    }
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempFileNameW(FolderOf(target).c_str(), L"tdm", 0, temporary) == 0) {
        return Reason(GetLastError());
    }
    const HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary);
        return Reason(error);
    }
    std::optional<std::string> failure = WriteAll(file, text);
    if (!failure && !FlushFileBuffers(file)) {
        failure = Reason(GetLastError());
    }
    if (!CloseHandle(file) && !failure) {
        failure = Reason(GetLastError());
    }
    if (!failure && !MoveFileExW(temporary, target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = Reason(GetLastError());
    }
    if (failure) {
        DeleteFileW(temporary);
    }
    return failure;
}

}  // namespace tardimancer::cli
