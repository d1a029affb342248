// The header clock's host side on Windows: the user's short date (DATE_SHORTDATE, the picture
// LOCALE_SSHORTDATE) and long time (LOCALE_STIMEFORMAT) written by the Windows locale API, the
// local time from GetLocalTime.

#include "cli/host_clock_windows.h"

#include <windows.h>

#include <utility>

#include "cli/host_clock.h"
#include "cli/windows_text.h"

namespace tardimancer::cli {

using listing::CivilTime;
using listing::DateTimeForms;

namespace {

SYSTEMTIME ToSystemTime(const CivilTime& t) {
    // Windows works out the day of the week itself.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    return st;
}

// The text a Get...FormatEx call writes, asked first for its length so that no form is cut;
// empty when the call fails.
template <typename Write>
std::string Written(const Write& write) {
    const int size = write(nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int written = write(text.data(), size);
    if (written <= 0) {
        return {};
    }
    text.resize(static_cast<std::size_t>(written - 1));  // the terminating null
    return Utf8FromWide(text);
}

const wchar_t* NameOrUser(const std::wstring& locale) {
    return locale.empty() ? LOCALE_NAME_USER_DEFAULT : locale.c_str();
}

const wchar_t* PictureOrForm(const std::wstring& picture) {
    return picture.empty() ? nullptr : picture.c_str();
}

}  // namespace

bool AsksForDefaultForms(const EnvironmentVariable& variable) {
    for (const std::string_view name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const std::optional<std::string> value = variable(name);
        if (value && !value->empty()) {
            return *value == "C" || *value == "POSIX" || value->starts_with("C.");
        }
    }
    return false;
}

DateTimeForms FormsOfWindowsLocale(std::wstring locale, std::wstring date_picture,
                                   std::wstring time_picture) {
    DateTimeForms forms;
    forms.date_text = [locale, date_picture](const CivilTime& t) {
        const SYSTEMTIME st = ToSystemTime(t);
        const DWORD flags = date_picture.empty() ? DATE_SHORTDATE : 0;
        std::string text = Written([&](wchar_t* buffer, int size) {
            return GetDateFormatEx(NameOrUser(locale), flags, &st, PictureOrForm(date_picture),
                                   buffer, size, nullptr);
        });
        return text.empty() ? listing::DateText(t, {}) : text;
    };
    forms.time_text = [locale = std::move(locale),
                       time_picture = std::move(time_picture)](const CivilTime& t) {
        const SYSTEMTIME st = ToSystemTime(t);
        std::string text = Written([&](wchar_t* buffer, int size) {
            return GetTimeFormatEx(NameOrUser(locale), 0, &st, PictureOrForm(time_picture),
                                   buffer, size);
        });
        return text.empty() ? listing::TimeText(t, {}) : text;
    };
    return forms;
}

DateTimeForms HostForms() {
    if (AsksForDefaultForms(EnvironmentValue)) {
        return {};
    }
    return FormsOfWindowsLocale({});
}

CivilTime HostNow() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return CivilTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

}  // namespace tardimancer::cli
