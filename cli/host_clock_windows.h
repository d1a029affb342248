#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "listing/header_clock.h"

// The header clock's host side on Windows (the Windows front end's HostNow and HostForms),
// open to its tests.
namespace tardimancer::cli {

// An environment variable's value; nothing when it is not set.
using EnvironmentVariable = std::function<std::optional<std::string>(std::string_view)>;

// Whether the environment asks for the default forms, as LC_ALL=C does on a POSIX system: the
// first of LC_ALL, LC_TIME and LANG that is set and not empty names C, POSIX or C.<codeset>.
// Windows has no such setting of its own; the variables are how a build asks for the header a
// POSIX machine writes under the C locale, the same bytes on both.
bool AsksForDefaultForms(const EnvironmentVariable& variable);

// The short date and long time texts of a Windows locale, as GetDateFormatEx and
// GetTimeFormatEx write them: in the locale's names and separators, with the user's own
// changes for the user's locale (an empty `locale`). A picture given ("dd.MM.yyyy",
// "HH:mm:ss", the pictures of the Windows API) takes the place of the locale's form. Where
// Windows writes no text (a locale it does not know), the default forms stand.
listing::DateTimeForms FormsOfWindowsLocale(std::wstring locale, std::wstring date_picture = {},
                                            std::wstring time_picture = {});

}  // namespace tardimancer::cli
