#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/code_memo.h"
#include "listing/fixed.h"
#include "listing/header_clock.h"
#include "tests/support/string_memo.h"

namespace tardimancer::listing {
namespace {

using tardimancer::testing::StringMemo;

TEST(Fixed, MakesAThreeCharacterFieldWithoutEverCutting) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  7", "7  "}, {" 42", "42 "},  {"249", "249"}, {"256", "256"}, {"1000", "1000"},
                 {"", "   "},    {" 1 2", "12 "}, {"-5", "-5 "},  {"\t7", "\t7 "}};
    for (const auto& c : cases) {
        EXPECT_EQ(Fixed(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(StringMemo, AppendStartsAFreshLineAfterTextWithoutLineBreak) {
    StringMemo memo;
    memo.AppendLine("a");
    EXPECT_EQ(memo.Text(), "a\r\n");
    memo.ReplaceText("Procesando... Espere .... ");
    memo.AppendLine("x");
    memo.AppendLine("x");
    EXPECT_EQ(memo.Text(), "Procesando... Espere .... \r\nx\r\nx");
    EXPECT_EQ(memo.LineCount(), 3U);
    memo.ReplaceText("rule\r\n");
    memo.AppendLine("next");
    EXPECT_EQ(memo.Text(), "rule\r\nnext\r\n");
    EXPECT_EQ(memo.LineCount(), 2U);
}

TEST(StringMemo, RefusesTheLinePastItsCapacity) {
    StringMemo memo(2);
    memo.AppendLine("one");
    memo.AppendLine("two");
    EXPECT_THROW(memo.AppendLine("three"), MemoRefusedLine);
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\n");
}

// The memo operations in the order they come: "R:" and the whole text, "A:" and the line.
class OperationLog final : public CodeMemo {
  public:
    void ReplaceText(std::string_view text) override { log.push_back("R:" + std::string(text)); }
    void AppendLine(std::string_view line) override { log.push_back("A:" + std::string(line)); }
    std::vector<std::string> log;
};

// As a listing reaches the window's memo: its first line replaces the text, each next one,
// empty lines included, is appended.
TEST(CodeMemo, WriteLinesReplacesWithTheFirstLineThenAppendsEachNext) {
    OperationLog memo;
    WriteLines(memo, "rule\r\n\r\nlast\r\n");
    EXPECT_EQ(memo.log, (std::vector<std::string>{"R:rule\r\n", "A:", "A:last"}));
}

TEST(HeaderClock, DefaultFormsAreMonthDayYearAndTwelveHourClock) {
    const struct {
        CivilTime t;
        const char* date;
        const char* time;
    } cases[] = {
        {{1999, 3, 7, 14, 5, 9}, "3/7/99", "2:05:09 pm"},
        {{2005, 12, 31, 0, 0, 0}, "12/31/05", "12:00:00 am"},
        {{2026, 1, 1, 12, 59, 59}, "1/1/26", "12:59:59 pm"},
        {{2000, 10, 10, 11, 30, 5}, "10/10/00", "11:30:05 am"},
        {{2026, 6, 9, 23, 1, 2}, "6/9/26", "11:01:02 pm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText(c.t, {}), c.date);
        EXPECT_EQ(TimeText(c.t, {}), c.time);
    }
}

TEST(HeaderClock, UserFormsTakeTheirPlace) {
    const DateTimeForms forms{"%d.%m.%Y", "%H:%M:%S"};
    const CivilTime t{1999, 3, 7, 14, 5, 9};
    EXPECT_EQ(DateText(t, forms), "07.03.1999");
    EXPECT_EQ(TimeText(t, forms), "14:05:09");
}

TEST(HeaderClock, ReproducibleInstantIsUtc) {
    const CivilTime t = UtcAt(920815509);
    EXPECT_EQ(DateText(t, {}), "3/7/99");
    EXPECT_EQ(TimeText(t, {}), "2:05:09 pm");
}

}  // namespace
}  // namespace tardimancer::listing
