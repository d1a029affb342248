#include "listing/header_clock.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <ctime>

#include "listing/columns.h"

namespace tardimancer::listing {
namespace {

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
    std::tm probe = tm;
    if (timegm(&probe) != -1) {
        tm.tm_wday = probe.tm_wday;
        tm.tm_yday = probe.tm_yday;
    }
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

CivilTime UtcAt(std::int64_t seconds_since_epoch) {
    const auto t = static_cast<std::time_t>(seconds_since_epoch);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

}  // namespace tardimancer::listing
