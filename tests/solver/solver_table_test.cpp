#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "listing/code_memo.h"
#include "tests/support/string_memo.h"
#include "recording_context.h"
#include "solver/routine_search.h"
#include "solver/searches.h"

namespace tardimancer::solver {
namespace {

using listing::RoutineShape;
using testing::RecordingContext;

struct Row {
    std::int32_t count;
    RoutineShape expected;  // counts outermost first, inner_cycles, extra_cycles
    long ticks;
};

// Routines worked out for these counts in advance; each satisfies its shape's cycle equation.
const Row kRows[] = {
    {0, {{}, 0, 0}, 0},
    {11, {{}, 0, 11}, 0},
    {12, {{1}, 4, 3}, 0},
    {13, {{2}, 4, 0}, 0},
    {1028, {{255}, 4, 3}, 0},
    {1029, {{204}, 5, 4}, 0},
    {2000, {{249}, 8, 3}, 0},
    {2045, {{255}, 8, 0}, 0},
    {2046, {{2, 254}, 4, 1}, 2},
    {2061, {{2, 256}, 4, 0}, 1},
    {2089, {{4, 129}, 4, 4}, 5},
    {452956, {{199, 71}, 32, 27}, 546},
    {521255, {{209, 249}, 10, 4}, 50},
    {521256, {{7, 73, 254}, 4, 3}, 40},
    {1000000, {{14, 72, 247}, 4, 3}, 40},
    {10000000, {{43, 226, 205}, 5, 1}, 81},
    {123456789, {{242, 178, 159}, 18, 0}, 2106},
    {587465768, {{256, 256, 256}, 35, 35}, 8528},
};

long long RoutineCycles(const RoutineShape& s) {
    if (s.counts.empty()) {
        return s.extra_cycles;
    }
    long long cycles = s.inner_cycles;
    for (auto i = s.counts.size(); i-- > 0;) {
        cycles = cycles * s.counts[i] + (i == 0 ? 0 : 4);
    }
    return cycles + s.extra_cycles + 5;
}

TEST(Solver, FindsTheKnownRoutinesWithTheirTicks) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.count);
        RecordingContext rec;
        const auto s = FindRoutine(row.count, rec.Context());
        ASSERT_TRUE(s);
        EXPECT_EQ(*s, row.expected);
        EXPECT_EQ(rec.Count('t'), row.ticks);
        EXPECT_EQ(RoutineCycles(*s), row.count);
    }
    // The window asks for no negative count; none has a routine.
    RecordingContext rec;
    EXPECT_EQ(FindRoutine(-5, rec.Context()), std::nullopt);
    EXPECT_EQ(rec.Events(), "");
}

TEST(Solver, RefusesCountsNoThreeLoopRoutineReaches) {
    for (const std::int32_t count : {587465769, 60937860, 2147483647}) {
        SCOPED_TRACE(count);
        RecordingContext rec;
        EXPECT_EQ(FindRoutine(count, rec.Context()), std::nullopt);
        EXPECT_EQ(rec.Count('t'), 8528);
        EXPECT_EQ(rec.Count('p'), 167936);
        EXPECT_EQ(rec.Events().front(), 'H');
        EXPECT_EQ(rec.Events().back(), 'D');
    }
    RecordingContext rec;
    EXPECT_TRUE(FindRoutine(60937859, rec.Context()));
}

TEST(Solver, LastMatchOfTheWholeSearchTakesEveryMessagePoint) {
    RecordingContext rec;
    ASSERT_TRUE(FindRoutine(587465768, rec.Context()));
    EXPECT_EQ(rec.Count('p'), 167936);
    EXPECT_EQ(rec.Count('H'), 1);
    EXPECT_EQ(rec.Count('D'), 1);
}

TEST(Solver, OneLoopPassLengthGrowsAtTheBoundaries) {
    const struct {
        std::int32_t first, last;
        std::int32_t inner;
    } bands[] = {{12, 1028, 4}, {1029, 1284, 5}, {1285, 1540, 6}, {1541, 1796, 7}, {1797, 2045, 8}};
    for (const auto& band : bands) {
        for (const std::int32_t count : {band.first, band.last}) {
            SCOPED_TRACE(count);
            const auto s = OneLoopMatch(count);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->inner_cycles, band.inner);
            EXPECT_GE(s->extra_cycles, 0);
            EXPECT_LT(s->extra_cycles, s->inner_cycles);
            EXPECT_EQ(RoutineCycles(*s), count);
        }
    }
}

TEST(Solver, SearchesGiveUpOnTinyCounts) {
    EXPECT_EQ(OneLoopMatch(0), std::nullopt);
    EXPECT_EQ(FirstTwoLoopMatch(18), std::nullopt);
    EXPECT_EQ(FirstThreeLoopMatch(18), std::nullopt);
    const auto s = FirstTwoLoopMatch(19);
    ASSERT_TRUE(s);
    EXPECT_EQ(RoutineCycles(*s), 19);
}

class CursorLog final : public BusyHost {
  public:
    void SetCursor(Cursor cursor) override { log += cursor == Cursor::HourGlass ? 'H' : 'D'; }
    void ProcessPendingMessages() override {}
    std::string log;
};

TEST(Solver, FullMemoEndsTheSearchWithTheDefaultCursorBack) {
    tardimancer::testing::StringMemo memo(3);  // the busy notice and two ticks
    memo.ReplaceText("Procesando... Espere .... ");
    CursorLog host;
    EXPECT_THROW(
        {
            try {
                FindRoutine(2089, {memo, host});  // wants five ticks
            } catch (const listing::MemoRefusedLine& e) {
                EXPECT_STREQ(e.what(), "Unable to insert a line");
                throw;
            }
        },
        listing::MemoRefusedLine);
    EXPECT_EQ(host.log, "HD");
    EXPECT_EQ(memo.Text(), "Procesando... Espere .... \r\nx\r\nx");
}

}  // namespace
}  // namespace tardimancer::solver
