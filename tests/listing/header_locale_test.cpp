// The header's date and time under real user locales, compiled into the build tree and found
// through LOCPATH (see locales.cmake): the path a user with LANG=de_DE.UTF-8 takes.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "listing/header_clock.h"

namespace tardimancer::listing {
namespace {

class UserLocale : public ::testing::Test {
  protected:
    void TearDown() override { std::setlocale(LC_TIME, "C"); }

    static DateTimeForms FormsOf(const char* locale) {
        EXPECT_NE(std::setlocale(LC_TIME, locale), nullptr)
            << locale << " is not under LOCPATH " << std::getenv("LOCPATH");
        return FormsFromLocale();
    }
};

const CivilTime kMarchSeventh1999{1999, 3, 7, 14, 5, 9};

TEST_F(UserLocale, GermanFormsAreDayFirstAndTwentyFourHours) {
    const DateTimeForms forms = FormsOf("de_DE.UTF-8");
    EXPECT_EQ(DateText(kMarchSeventh1999, forms), "07.03.1999");
    EXPECT_EQ(TimeText(kMarchSeventh1999, forms), "14:05:09");
}

// A date text of more than 255 bytes came out empty, and a line break in a form split the
// header line.
TEST_F(UserLocale, LongFormsComeOutWholeOnOneLine) {
    const DateTimeForms forms = FormsOf("de_DE.UTF-8@long");
    std::string sundays;
    for (int i = 0; i < 6; ++i) {
        sundays += "Sonntag_der_siebte_Tag_der_Woche_und_ein_Ruhetag ";
    }
    EXPECT_EQ(DateText(kMarchSeventh1999, forms), sundays + "07.03.1999");
    EXPECT_EQ(TimeText(kMarchSeventh1999, forms), "14 05 09 ");
}

TEST_F(UserLocale, CAndPosixKeepTheDefaultForms) {
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        const DateTimeForms forms = FormsOf(locale);
        EXPECT_EQ(DateText(kMarchSeventh1999, forms), "3/7/99") << locale;
        EXPECT_EQ(TimeText(kMarchSeventh1999, forms), "2:05:09 pm") << locale;
    }
}

}  // namespace
}  // namespace tardimancer::listing
