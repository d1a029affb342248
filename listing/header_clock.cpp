#include "listing/header_clock.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <ctime>

#include "listing/columns.h"

namespace tardimancer::listing {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back: plain integer
// arithmetic on 400-year eras (March-based years, so the leap day ends a year), the same on
// every platform whatever the width of its time_t.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, 86400);
    const std::int64_t second_of_day = seconds - days * 86400;
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = FloorDiv(shifted, 146097);
    const std::int64_t day_of_era = shifted - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_index = (5 * day_of_year + 2) / 153;  // 0 is March
    const auto day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    const auto month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return CivilTime{static_cast<int>(year), month, day, static_cast<int>(second_of_day / 3600),
                     static_cast<int>(second_of_day / 60 % 60), static_cast<int>(second_of_day % 60)};
}

std::tm ToTm(const CivilTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    // Lets weekday and day-of-year patterns (%a, %j) of a locale's form come out right.
    const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
    tm.tm_wday = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
    return tm;
}

// Whatever the length of the locale's form. strftime gives 0 both for an empty result and for
// a buffer too small, so the pattern carries one blank more, cut off again afterwards, and the
// buffer grows until the text fits. Control characters of the form (a line break, a tab)
// become blanks so the header stays one line.
std::string Format(const CivilTime& t, const std::string& pattern) {
    const std::tm tm = ToTm(t);
    const std::string marked = pattern + " ";
    for (std::size_t size = 256; size <= (std::size_t{1} << 24); size *= 4) {
        std::string buffer(size, '\0');
        const std::size_t n = std::strftime(buffer.data(), buffer.size(), marked.c_str(), &tm);
        if (n > 0) {
            buffer.resize(n - 1);
            return OneLine(buffer);
        }
    }
    return "";
}

CivilTime FromTm(const std::tm& tm) {
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

std::string TwoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string DateText(const CivilTime& t, const DateTimeForms& forms) {
    if (!forms.short_date.empty()) {
        return Format(t, forms.short_date);
    }
    const int year = t.year % 100 < 0 ? t.year % 100 + 100 : t.year % 100;
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + TwoDigits(year);
}

std::string TimeText(const CivilTime& t, const DateTimeForms& forms) {
    if (!forms.long_time.empty()) {
        return Format(t, forms.long_time);
    }
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return std::to_string(hour12) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) +
           (t.hour < 12 ? " am" : " pm");
}

DateTimeForms FormsFromLocale() {
    const char* name = std::setlocale(LC_TIME, nullptr);
    if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
        std::strncmp(name, "C.", 2) == 0) {
        return {};
    }
    return DateTimeForms{nl_langinfo(D_FMT), nl_langinfo(T_FMT)};
}

CivilTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FromTm(tm);
}

CivilTime UtcAt(std::int64_t seconds_since_epoch) { return CivilFromSeconds(seconds_since_epoch); }

}  // namespace tardimancer::listing
