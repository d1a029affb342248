#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "listing/cycle_filler.h"
#include "listing/string_memo.h"
#include "listing_text.h"

namespace tardimancer::listing {
namespace {

using testing::LineAt;
using testing::Lines;
using testing::SplitLines;

TEST(CycleFiller, WritesJumpsToTheNextLineAndContinuesTheNumbering) {
    StringMemo memo;
    EXPECT_EQ(AddTotCycles(memo, 4, 0), 3);
    EXPECT_EQ(AddTotCycles(memo, 5, 3), 6);
    EXPECT_EQ(memo.Text(), Lines({
                               "VakoL1  goto VakoL2         ; 2 ciclos delay",
                               "VakoL2  goto VakoL3         ; 2 ciclos delay",
                               "VakoL3  ",
                               "VakoL4  goto VakoL5         ; 2 ciclos delay",
                               "VakoL5  goto VakoL6         ; 2 ciclos delay",
                               "VakoL6  clrwdt              ; 1 ciclo delay",
                           }));
}

TEST(CycleFiller, ShortFillsWriteNoLabel) {
    for (const int cycles : {0, -1, -32768}) {
        StringMemo memo;
        EXPECT_EQ(AddTotCycles(memo, static_cast<std::int16_t>(cycles), 7), 7);
        EXPECT_EQ(memo.Text(), "");
    }
    StringMemo memo;
    EXPECT_EQ(AddTotCycles(memo, 1, 2), 2);
    EXPECT_EQ(memo.Text(), Lines({"        clrwdt              ; 1 ciclo delay"}));
    EXPECT_EQ(AddTotCycles(memo, 3, 0), 2);
    EXPECT_EQ(LineAt(SplitLines(memo.Text()), 1), "VakoL1  goto VakoL2         ; 2 ciclos delay");
}

// Costs as the PIC spends them: goto 2, clrwdt 1, a label alone nothing.
int CyclesOf(const std::string& line) {
    if (line.size() > 8 && line.compare(8, 5, "goto ") == 0) {
        return 2;
    }
    return line.find("clrwdt") != std::string::npos ? 1 : 0;
}

TEST(CycleFiller, EveryLengthBurnsExactlyItsCyclesInFixedColumns) {
    for (std::int16_t k = 2; k <= 70; ++k) {
        SCOPED_TRACE(k);
        StringMemo memo;
        const std::int16_t last = AddTotCycles(memo, k, 0);
        const auto lines = SplitLines(memo.Text());
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(k / 2 + 1));
        EXPECT_EQ(last, k / 2 + 1);
        int cycles = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            cycles += CyclesOf(line);
            const std::string label = "VakoL" + std::to_string(i + 1);
            EXPECT_EQ(line.substr(0, 8), label + std::string(8 - label.size(), ' '));
            if (i + 1 < lines.size()) {
                const std::string target = "VakoL" + std::to_string(i + 2);
                EXPECT_EQ(line.substr(std::min<std::size_t>(8, line.size()), 5 + target.size()),
                          "goto " + target);
                EXPECT_EQ(line.find(';'), 28U);
            }
        }
        EXPECT_EQ(cycles, k);
        EXPECT_EQ(lines.back().size() == 8, k % 2 == 0) << lines.back();
    }
}

}  // namespace
}  // namespace tardimancer::listing
