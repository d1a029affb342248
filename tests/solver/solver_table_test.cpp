#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "listing/string_memo.h"
#include "recording_context.h"
#include "solver/compute_code.h"
#include "solver/searches.h"

namespace tardimancer::solver {
namespace {

using testing::RecordingContext;

struct Row {
    std::int32_t count;
    LoopConstants expected;  // A, B, C, InnerCycles, ExtraCycles
    long ticks;
};

// Constants worked out for these counts in advance; each satisfies its shape's cycle equation.
const Row kRows[] = {
    {-5, {0, 0, 0, 0, -5}, 0},
    {0, {0, 0, 0, 0, 0}, 0},
    {11, {0, 0, 0, 0, 11}, 0},
    {12, {1, 0, 0, 4, 3}, 0},
    {13, {2, 0, 0, 4, 0}, 0},
    {1028, {255, 0, 0, 4, 3}, 0},
    {1029, {204, 0, 0, 5, 4}, 0},
    {2000, {249, 0, 0, 8, 3}, 0},
    {2045, {255, 0, 0, 8, 0}, 0},
    {2046, {254, 2, 0, 4, 1}, 2},
    {2061, {256, 2, 0, 4, 0}, 1},
    {2089, {129, 4, 0, 4, 4}, 5},
    {452956, {71, 199, 0, 32, 27}, 546},
    {521255, {249, 209, 0, 10, 4}, 50},
    {521256, {254, 73, 7, 4, 3}, 40},
    {1000000, {247, 72, 14, 4, 3}, 40},
    {10000000, {205, 226, 43, 5, 1}, 81},
    {123456789, {159, 178, 242, 18, 0}, 2106},
    {587465768, {256, 256, 256, 35, 35}, 8528},
};

long long RoutineCycles(const LoopConstants& k, std::int32_t count) {
    const long long pass = k.InnerCycles * k.A + 4LL;
    if (k.C != 0) {
        return ((pass * k.B + 4) * k.C) + k.ExtraCycles + 5;
    }
    if (k.B != 0) {
        return pass * k.B + k.ExtraCycles + 5;
    }
    if (k.A != 0) {
        return static_cast<long long>(k.InnerCycles) * k.A + k.ExtraCycles + 5;
    }
    return count;
}

TEST(Solver, FindsTheKnownConstantsWithTheirTicks) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.count);
        RecordingContext rec;
        const Solution s = FindConstants(row.count, rec.Context());
        EXPECT_TRUE(s.found);
        EXPECT_EQ(s.constants, row.expected);
        EXPECT_EQ(rec.Count('t'), row.ticks);
        EXPECT_EQ(RoutineCycles(s.constants, row.count), row.count);
    }
}

TEST(Solver, RefusesCountsNoThreeLoopRoutineReaches) {
    for (const std::int32_t count : {587465769, 60937860, 2147483647}) {
        SCOPED_TRACE(count);
        RecordingContext rec;
        const Solution s = FindConstants(count, rec.Context());
        EXPECT_FALSE(s.found);
        EXPECT_EQ(s.constants, (LoopConstants{256, 256, 256, 35, 35}));
        EXPECT_EQ(rec.Count('t'), 8528);
        EXPECT_EQ(rec.Count('p'), 167936);
        EXPECT_EQ(rec.Events().front(), 'H');
        EXPECT_EQ(rec.Events().back(), 'D');
    }
    RecordingContext rec;
    EXPECT_TRUE(FindConstants(60937859, rec.Context()).found);
}

TEST(Solver, LastMatchOfTheWholeSearchTakesEveryMessagePoint) {
    RecordingContext rec;
    ASSERT_TRUE(FindConstants(587465768, rec.Context()).found);
    EXPECT_EQ(rec.Count('p'), 167936);
    EXPECT_EQ(rec.Count('H'), 1);
    EXPECT_EQ(rec.Count('D'), 1);
}

TEST(Solver, OneLoopPassLengthGrowsAtTheBoundaries) {
    const struct {
        std::int32_t first, last;
        std::int16_t inner;
    } bands[] = {{12, 1028, 4}, {1029, 1284, 5}, {1285, 1540, 6}, {1541, 1796, 7}, {1797, 2045, 8}};
    for (const auto& band : bands) {
        for (const std::int32_t count : {band.first, band.last}) {
            SCOPED_TRACE(count);
            std::int16_t a = 0, extra = 0, inner = 0;
            ASSERT_TRUE(Calculate1Const(count, a, extra, inner));
            EXPECT_EQ(inner, band.inner);
            EXPECT_GE(extra, 0);
            EXPECT_LT(extra, inner);
            EXPECT_EQ(inner * a + extra + 5, count);
        }
    }
}

TEST(Solver, SearchesGiveUpOnTinyCountsWithoutTouchingAnything) {
    RecordingContext rec;
    std::int16_t a = 7, b = 7, c = 7, extra = 7, inner = 7;
    EXPECT_FALSE(Calculate1Const(0, a, extra, inner));
    EXPECT_FALSE(Calculate2Const(18, a, b, extra, inner, rec.Context()));
    EXPECT_FALSE(Calculate3Const(18, a, b, c, extra, inner, rec.Context()));
    EXPECT_EQ(rec.Events(), "");
    EXPECT_EQ(a + b + c + extra + inner, 35);
    EXPECT_TRUE(Calculate2Const(19, a, b, extra, inner, rec.Context()));
}

TEST(Solver, RefusalReplacesTheTicks) {
    listing::StringMemo memo;
    NoWindowHost host;
    memo.ReplaceText("Procesando... Espere .... ");
    const listing::HeaderClock clock{[] { return listing::CivilTime{}; }, {}};
    EXPECT_FALSE(ComputeCode(587465769, {memo, host}, clock));
    EXPECT_EQ(memo.Text(), "Sorry! Can't help!");
}

class CursorLog final : public BusyHost {
  public:
    void SetCursor(Cursor cursor) override { log += cursor == Cursor::HourGlass ? 'H' : 'D'; }
    void ProcessPendingMessages() override {}
    std::string log;
};

TEST(Solver, FullMemoEndsTheSearchWithTheDefaultCursorBack) {
    listing::StringMemo memo(3);  // the busy notice and two ticks
    memo.ReplaceText("Procesando... Espere .... ");
    CursorLog host;
    const listing::HeaderClock clock{[] { return listing::CivilTime{}; }, {}};
    EXPECT_THROW(
        {
            try {
                ComputeCode(2089, {memo, host}, clock);  // wants five ticks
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
