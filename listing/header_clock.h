#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tardimancer::listing {

// A moment on the wall clock, as the header of a listing names it.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

// The user's short date and long time forms as strftime patterns. An empty pattern stands for
// the form a user who has set none gets: m/d/yy and a 12-hour h:mm:ss am/pm clock. Where the
// platform writes the user's texts itself (Windows, which knows the user's forms as pictures
// of its own), its writers take the place of the patterns.
struct DateTimeForms {
    std::string short_date;
    std::string long_time;
    std::function<std::string(const CivilTime&)> date_text = {};
    std::function<std::string(const CivilTime&)> time_text = {};
};

// Where a header takes its date and time from, read at the moment the header is written.
struct HeaderClock {
    std::function<CivilTime()> now;
    DateTimeForms forms;
};

// The texts of a header: whole whatever the length of the form, and one line (every control
// character of a locale's form becomes a blank).
std::string DateText(const CivilTime& t, const DateTimeForms& forms);
std::string TimeText(const CivilTime& t, const DateTimeForms& forms);

// The user's forms on a POSIX system (header_clock_posix.cpp): those of the LC_TIME locale in
// effect (after setlocale); C and POSIX give the defaults. The Windows exe reads the forms of
// Windows itself (cli/host_clock_windows.cpp).
DateTimeForms FormsFromLocale();

// The wall clock of the user's time zone on a POSIX system.
CivilTime LocalNow();
CivilTime UtcAt(std::int64_t seconds_since_epoch);

}  // namespace tardimancer::listing
