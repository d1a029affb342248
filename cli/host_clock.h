#pragma once

#include "listing/header_clock.h"

// What a listing's header takes its date and time from on this platform: the wall clock of
// the user's time zone and the user's date and time forms. One implementation per platform:
// host_clock_posix.cpp (the C library's, through the listing library), host_clock_windows.cpp
// (the Windows locale API's).
namespace tardimancer::cli {

listing::CivilTime HostNow();
listing::DateTimeForms HostForms();

}  // namespace tardimancer::cli
