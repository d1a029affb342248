// On POSIX systems only: gmtime_r is POSIX, and the Windows C library's gmtime stops at the
// year 3000.

#include <gtest/gtest.h>

#include <ctime>

#include "listing/header_clock.h"

namespace tardimancer::listing {
namespace {

// The C library's 64-bit gmtime is the reference: the header's date is worked out by
// arithmetic so that platforms with a 32-bit time_t (wasm) or none of gmtime_r write it alike.
TEST(HeaderClock, UtcDateAgreesWithTheCLibraryUpToTheYear9999) {
    static_assert(sizeof(std::time_t) == 8);
    const std::int64_t instants[] = {0,          59,          86399,        86400,
                                     951782400,  951868799,   2147483647,   2147483648,
                                     4107542399, 4107542400,  13569465599,  253402300799,
                                     920815509,  1709164800,  4102444800};
    for (std::int64_t s = 0; s < 253402300799; s += 86400 * 97 + 3607) {
        SCOPED_TRACE(s);
        const auto t = static_cast<std::time_t>(s);
        std::tm tm{};
        gmtime_r(&t, &tm);
        const CivilTime c = UtcAt(s);
        ASSERT_EQ(c.year, tm.tm_year + 1900);
        ASSERT_EQ(c.month, tm.tm_mon + 1);
        ASSERT_EQ(c.day, tm.tm_mday);
        ASSERT_EQ(c.hour * 3600 + c.minute * 60 + c.second,
                  tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    }
    for (const std::int64_t s : instants) {
        SCOPED_TRACE(s);
        const auto t = static_cast<std::time_t>(s);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char expected[64];
        ASSERT_GT(std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S %a %j", &tm), 0U);
        EXPECT_EQ(DateText(UtcAt(s), {"%Y-%m-%d %H:%M:%S %a %j", ""}), expected);
    }
}

}  // namespace
}  // namespace tardimancer::listing
