// The header clock's host side on POSIX systems: the C library's LC_TIME forms and local time.

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <ctime>

#include "listing/header_clock.h"

namespace tardimancer::listing {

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
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

}  // namespace tardimancer::listing
