/*
 * Holds the two integer readers to one table of accepted texts and one of refused ones. Accepted
 * texts give the same number from both; for a refused one ReadInteger returns 0 while
 * ReadIntegerStrict throws a ConversionFault whose message quotes the text, blanks included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "timing/faults.h"
#include "timing/number_texts.h"

namespace tardimancer::timing {
namespace {

struct IntegerCase {
    std::string text;
    std::int32_t value;
};

// A $ text is read as a 32-bit pattern, so $FFFFFFFF is -1 and its negation 1, while decimal texts
// must fit the signed range. The lowest value is written -2147483647 - 1 because 2147483648 does
// not fit a 32-bit int.
const IntegerCase kIntegerCases[] = {
    {"500", 500},
    {" 500", 500},
    {"   +500", 500},
    {"-500", -500},
    {"0", 0},
    {"-0", 0},
    {"000000000000000000000000012", 12},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"$10", 16},
    {"-$10", -16},
    {"+$10", 16},
    {"$FFFFFFFF", -1},
    {"$ffffffff", -1},
    {"-$FFFFFFFF", 1},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", -2147483647 - 1},
    {"-$80000000", -2147483647 - 1},  // negating the pattern wraps
    {"$0000000000000000Ab", 171},
    {" $aBcD", 43981},
};

class IntegerTextTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextTest, BothReadingsGiveTheValue) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ReadIntegerStrict(c.text), c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerTextTest, testing::ValuesIn(kIntegerCases));

// Blanks are accepted only in front: a trailing one, one after the sign or a leading tab makes the
// text invalid.
const std::string kNotIntegers[] = {
    "",     "   ", "+",    "-",          "- 5",        "\t5",         "500 ",
    "12.5", "1e3", "3.58", " 3.58",      "2147483648", "-2147483649", "99999999999999999999",
    "$",    "-$",  "$G",   "$100000000", "$-5",        "0x10",        "5$",
    "++5",
};

TEST(IntegerText, NotAnIntegerTextReadsAsZero) {
    for (const std::string& text : kNotIntegers) {
        EXPECT_EQ(ReadInteger(text), 0) << '"' << text << '"';
    }
    // The explicit length keeps the NUL in the string, where it counts as a bad trailing
    // character.
    EXPECT_EQ(ReadInteger(std::string("5\0", 2)), 0);
    EXPECT_THROW(ReadIntegerStrict(std::string("5\0", 2)), ConversionFault);
}

TEST(IntegerText, StrictReadingQuotesTheWholeText) {
    for (const std::string& text : kNotIntegers) {
        try {
            ReadIntegerStrict(text);
            // Reached only when the call above did not throw.
            ADD_FAILURE() << "no fault for \"" << text << '"';
        } catch (const ConversionFault& fault) {
            EXPECT_EQ(fault.what(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(IntegerText, FaultMessagesAsTheUserSeesThem) {
    auto message = [](const std::string& text) {
        try {
            ReadIntegerStrict(text);
        } catch (const Fault& fault) {
            return std::string(fault.what());
        }
        return std::string("no fault");
    };
    EXPECT_EQ(message("3.58"), "'3.58' is not a valid integer value");
    EXPECT_EQ(message("  3.58"), "'  3.58' is not a valid integer value");
    EXPECT_EQ(message(""), "'' is not a valid integer value");
}

}  // namespace
}  // namespace tardimancer::timing
