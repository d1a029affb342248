#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "listing/cycle_filler.h"
#include "listing_text.h"

namespace tardimancer::listing {
namespace {

using testing::LineAt;
using testing::Lines;

// The filler in the memo's spelling, VakoL labels and goto, its comments in Spanish.
Filler MemoFiller(std::int32_t cycles, std::int32_t label_no) {
    const FillerStyle style{.one_cycle_words = "ciclo delay", .cycles_words = "ciclos delay"};
    return FillerLines(cycles, label_no, style);
}

std::string Text(const Filler& filler) {
    std::string text;
    for (const std::string& line : filler.lines) {
        text += line + "\r\n";
    }
    return text;
}

TEST(CycleFiller, WritesJumpsToTheNextLineAndContinuesTheNumbering) {
    const Filler first = MemoFiller(4, 0);
    EXPECT_EQ(first.last_label, 3);
    const Filler second = MemoFiller(5, first.last_label);
    EXPECT_EQ(second.last_label, 6);
    EXPECT_EQ(Text(first) + Text(second), Lines({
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
        const Filler none = MemoFiller(cycles, 7);
        EXPECT_EQ(none.last_label, 7);
        EXPECT_EQ(Text(none), "");
    }
    const Filler one = MemoFiller(1, 2);
    EXPECT_EQ(one.last_label, 2);
    EXPECT_EQ(Text(one), Lines({"        clrwdt              ; 1 ciclo delay"}));
    const Filler three = MemoFiller(3, 0);
    EXPECT_EQ(three.last_label, 2);
    EXPECT_EQ(LineAt(three.lines, 0), "VakoL1  goto VakoL2         ; 2 ciclos delay");
}

// Costs as the PIC spends them: goto 2, clrwdt 1, a label alone nothing.
int CyclesOf(const std::string& line) {
    if (line.size() > 8 && line.compare(8, 5, "goto ") == 0) {
        return 2;
    }
    return line.find("clrwdt") != std::string::npos ? 1 : 0;
}

TEST(CycleFiller, EveryLengthBurnsExactlyItsCyclesInFixedColumns) {
    for (std::int32_t k = 2; k <= 70; ++k) {
        SCOPED_TRACE(k);
        const Filler filler = MemoFiller(k, 0);
        const auto& lines = filler.lines;
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(k / 2 + 1));
        EXPECT_EQ(filler.last_label, k / 2 + 1);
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
