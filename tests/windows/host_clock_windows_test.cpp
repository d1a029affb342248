// The header's date and time on Windows: the forms of Windows locales as the header shows
// them, and the variables that ask for the default forms.

#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>
#include <map>
#include <string>

#include "cli/host_clock.h"
#include "cli/host_clock_windows.h"

namespace tardimancer::cli {
namespace {

using listing::CivilTime;
using listing::DateText;
using listing::DateTimeForms;
using listing::TimeText;

const CivilTime kMarchSeventh1999{1999, 3, 7, 14, 5, 9};

// Locales whose forms Windows has had for many releases (and wine has the same).
TEST(WindowsLocale, ShortDateAndLongTimeAreTheLocales) {
    const struct {
        const wchar_t* locale;
        CivilTime t;
        const char* date;
        const char* time;
    } cases[] = {
        {L"en-US", kMarchSeventh1999, "3/7/1999", "2:05:09 PM"},
        {L"en-US", {2005, 12, 31, 0, 0, 0}, "12/31/2005", "12:00:00 AM"},
        {L"en-US", {9999, 12, 31, 12, 59, 59}, "12/31/9999", "12:59:59 PM"},
        {L"en-GB", kMarchSeventh1999, "07/03/1999", "14:05:09"},
        {L"fr-FR", kMarchSeventh1999, "07/03/1999", "14:05:09"},
        {L"ru-RU", kMarchSeventh1999, "07.03.1999", "14:05:09"},
        {L"sv-SE", kMarchSeventh1999, "1999-03-07", "14:05:09"},
        {L"fi-FI", kMarchSeventh1999, "7.3.1999", "14.05.09"},
    };
    for (const auto& c : cases) {
        const DateTimeForms forms = FormsOfWindowsLocale(c.locale);
        EXPECT_EQ(DateText(c.t, forms), c.date) << c.date;
        EXPECT_EQ(TimeText(c.t, forms), c.time) << c.time;
    }
}

// A user's own pictures: names in the locale's language come out as UTF-8, a text longer than
// any fixed buffer comes out whole, and a line break or a tab keeps the header on one line.
TEST(WindowsLocale, UsersPicturesComeOutWholeOnOneLine) {
    const DateTimeForms german =
        FormsOfWindowsLocale(L"de-DE", L"dddd, d. MMMM yyyy", L"HH 'Uhr' mm");
    EXPECT_EQ(DateText(kMarchSeventh1999, german), "Sonntag, 7. M\xc3\xa4rz 1999");
    EXPECT_EQ(TimeText(kMarchSeventh1999, german), "14 Uhr 05");

    std::wstring long_picture;
    std::string long_text;
    for (int i = 0; i < 40; ++i) {
        long_picture += L"MMMM ";
        long_text += "M\xc3\xa4rz ";
    }
    const DateTimeForms long_forms =
        FormsOfWindowsLocale(L"de-DE", long_picture + L"d", L"HH\nmm\tss\r");
    EXPECT_EQ(DateText(kMarchSeventh1999, long_forms), long_text + "7");
    EXPECT_EQ(TimeText(kMarchSeventh1999, long_forms), "14 05 09 ");
}

TEST(WindowsLocale, AnUnknownLocaleKeepsTheDefaultForms) {
    const DateTimeForms forms = FormsOfWindowsLocale(L"qq-ZZ");
    EXPECT_EQ(DateText(kMarchSeventh1999, forms), "3/7/99");
    EXPECT_EQ(TimeText(kMarchSeventh1999, forms), "2:05:09 pm");
}

TEST(WindowsLocale, TheLocaleVariablesAskForTheDefaultsAsOnPosix) {
    const struct {
        std::map<std::string, std::string> variables;
        bool defaults;
    } cases[] = {
        {{}, false},
        {{{"LC_ALL", "C"}}, true},
        {{{"LC_ALL", "POSIX"}}, true},
        {{{"LC_ALL", "C.UTF-8"}}, true},
        {{{"LANG", "C"}}, true},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LC_TIME", "C"}, {"LANG", "de_DE.UTF-8"}}, true},
        {{{"LC_TIME", "de_DE.UTF-8"}, {"LANG", "C"}}, false},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_TIME", "C"}}, false},
        {{{"LC_ALL", ""}, {"LC_TIME", "POSIX"}}, true},
        {{{"LC_ALL", "CC"}}, false},
        {{{"LC_ALL", "c"}}, false},
    };
    for (const auto& c : cases) {
        const auto variable = [&c](std::string_view name) -> std::optional<std::string> {
            const auto it = c.variables.find(std::string(name));
            return it == c.variables.end() ? std::nullopt : std::optional(it->second);
        };
        std::string given;
        for (const auto& [name, value] : c.variables) {
            given += name + "=" + value + " ";
        }
        EXPECT_EQ(AsksForDefaultForms(variable), c.defaults) << given;
    }
}

// The process's own environment: LC_ALL=C gives the default forms, no variable the locale's.
TEST(WindowsLocale, HostFormsReadTheProcessEnvironment) {
    for (const wchar_t* name : {L"LC_ALL", L"LC_TIME", L"LANG"}) {
        SetEnvironmentVariableW(name, nullptr);
    }
    EXPECT_TRUE(HostForms().date_text);
    SetEnvironmentVariableW(L"LC_ALL", L"C");
    const DateTimeForms forms = HostForms();
    SetEnvironmentVariableW(L"LC_ALL", nullptr);
    EXPECT_FALSE(forms.date_text);
    EXPECT_EQ(DateText(kMarchSeventh1999, forms), "3/7/99");
}

// The local clock is the C library's local time (the same second, unless one ticked between),
// in the time zone of Windows: the C library would read TZ first.
TEST(WindowsLocale, HostNowIsTheLocalTime) {
    _putenv("TZ=");
    _tzset();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t now = std::time(nullptr);
        const CivilTime local = HostNow();
        if (std::time(nullptr) != now) {
            continue;
        }
        const std::tm* tm = std::localtime(&now);
        ASSERT_NE(tm, nullptr);
        EXPECT_EQ(local.year, tm->tm_year + 1900);
        EXPECT_EQ(local.month, tm->tm_mon + 1);
        EXPECT_EQ(local.day, tm->tm_mday);
        EXPECT_EQ(local.hour, tm->tm_hour);
        EXPECT_EQ(local.minute, tm->tm_min);
        EXPECT_EQ(local.second, tm->tm_sec);
        return;
    }
    FAIL() << "the clock ticked on every attempt";
}

}  // namespace
}  // namespace tardimancer::cli
