#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of the Windows API, UTF-16, as the UTF-8 the rest of the program speaks.
namespace tardimancer::cli {

// A lone surrogate, which UTF-8 cannot hold, becomes U+FFFD, as WideCharToMultiByte makes it.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

// A variable of the process's environment; nothing when it is not set.
std::optional<std::string> EnvironmentValue(std::string_view name);

}  // namespace tardimancer::cli
