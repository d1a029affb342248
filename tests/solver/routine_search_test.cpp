#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "four_loop_reference.h"
#include "recording_context.h"
#include "shape_text.h"
#include "solver/routine_search.h"

namespace tardimancer::solver {
namespace {

using listing::RoutineShape;
using testing::Describe;
using testing::RecordingContext;

// The cycles a routine takes, counted instruction by instruction: a pass of the innermost loop
// is its clrwdt, filler, decfsz and goto (inner_cycles), and its last pass skips the goto but
// pays a second decfsz cycle (one less). A pass of an enclosing loop is the inner counter's
// movlw/movwf (2), the inner loop, its own decfsz (1) and goto (2), again one less on the last.
// Around the loops: the call (2), the outermost counter's movlw/movwf (2), the filler and the
// return (2).
long long CyclesOf(const RoutineShape& s) {
    if (s.counts.empty()) {
        return s.extra_cycles;
    }
    long long loop = static_cast<long long>(s.counts.back()) * s.inner_cycles - 1;
    for (auto k = s.counts.size() - 1; k-- > 0;) {
        loop = s.counts[k] * (2 + loop + 1 + 2) - 1;
    }
    return 2 + 2 + loop + s.extra_cycles + 2;
}

// What the listing can write: each count 1 to 256, at most four loops, a pass of 4 to 35
// cycles, and fillers short enough that their numbered labels (k / 2 + 1 for k cycles) stay
// below 100 in all.
bool WithinLimits(const RoutineShape& s) {
    if (s.counts.empty()) {
        return s.inner_cycles == 0 && s.extra_cycles >= 0 && s.extra_cycles < 12;
    }
    for (const auto c : s.counts) {
        if (c < 1 || c > 256) {
            return false;
        }
    }
    const int labels = (s.inner_cycles - 4) / 2 + 1 + s.extra_cycles / 2 + 1;
    return s.counts.size() <= 4 && s.inner_cycles >= 4 && s.inner_cycles <= 35 &&
           s.extra_cycles >= 0 && s.extra_cycles <= 35 && labels <= 99;
}

// The three-loop search's answer as the window gets it, with its progress shown.
std::optional<RoutineShape> WindowShape(std::int32_t count) {
    RecordingContext rec;
    return FindRoutine(count, rec.Context());
}

std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> counts;
    for (std::int64_t n = first; n <= last; ++n) {  // wide: `last` may be the largest count
        counts.push_back(static_cast<std::int32_t>(n));
    }
    return counts;
}

TEST(RoutineSearch, CycleCountOfAShapeIsWorkedByHand) {
    // 2000: 249 passes of 8 and 3 of filler; 521,256: 7 * (73 * (4 * 254 + 4) + 4) + 3 + 5.
    EXPECT_EQ(CyclesOf({{249}, 8, 3}), 2000);
    EXPECT_EQ(CyclesOf({{7, 73, 254}, 4, 3}), 521256);
    EXPECT_EQ(CyclesOf({{}, 0, 7}), 7);
    EXPECT_EQ(CyclesOf({{2, 1, 1, 1}, 4, 0}), 2 * (1 * (1 * (4 * 1 + 4) + 4) + 4) + 5);
}

TEST(RoutineSearch, WithoutAnyCountIsTheWindowsThreeLoopSearch) {
    std::vector<std::int32_t> counts = Range(0, 3000);
    for (const std::int32_t n : {2045, 2046, 452956, 521255, 521256, 1000000, 60937859, 60937860,
                                 123456789, 587465768, 587465769, 2147483647}) {
        counts.push_back(n);
    }
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::int32_t> two_loops(2046, 521255);
    std::uniform_int_distribution<std::int32_t> three_loops(521256, 587465768);
    for (int i = 0; i < 200; ++i) {
        counts.push_back(two_loops(random));
        counts.push_back(three_loops(random));
    }
    long refused = 0;
    for (const std::int32_t n : counts) {
        const auto shown = WindowShape(n);
        const auto plain = FindRoutine(n, false);
        ASSERT_EQ(plain, shown) << n << ": " << Describe(plain) << " but the window's "
                                << Describe(shown);
        if (shown) {
            ASSERT_EQ(FindRoutine(n, true), shown) << n;
        }
        refused += shown ? 0 : 1;
    }
    EXPECT_GE(refused, 3);  // refused counts are among those compared
    EXPECT_EQ(FindRoutine(-1, false), std::nullopt);
    EXPECT_EQ(FindRoutine(-1, true), std::nullopt);
}

// The smallest counts, where the three-loop search refuses and above its range: the first refusals,
// the end of the three-loop range, the top of the count range, and the counts whose four-loop
// search walks furthest (1,662,061,283 the furthest of all; tests/solver/any_count_coverage
// walks every count from 21 up and finds every one reached).
TEST(RoutineSearch, AnyCountAnswersEveryCountOfTheHardRanges) {
    std::vector<std::int32_t> counts = Range(0, 100);
    for (const std::int32_t n : Range(60937860, 60947859)) {
        counts.push_back(n);
    }
    for (const std::int32_t n : Range(587460769, 587470768)) {
        counts.push_back(n);
    }
    for (const std::int32_t n : Range(2147453648, 2147483647)) {
        counts.push_back(n);
    }
    for (const std::int32_t n : {1662061283, 2124356164, 1874249986, 2140733560, 357148766}) {
        counts.push_back(n);
    }
    std::vector<std::string> complaints;
    long four_loops = 0;
    for (const std::int32_t n : counts) {
        const auto s = FindRoutine(n, true);
        if (!s || CyclesOf(*s) != n || !WithinLimits(*s)) {
            complaints.push_back(std::to_string(n) + ": " + Describe(s));
        }
        four_loops += s && s->counts.size() == 4 ? 1 : 0;
    }
    EXPECT_TRUE(complaints.empty()) << complaints.size() << ", first " << complaints.front();
    EXPECT_GT(four_loops, 30000);  // most of these need the fourth loop
}

TEST(RoutineSearch, AnyCountTakesTheFirstFourLoopRoutineOfItsOrder) {
    std::vector<std::int32_t> counts = {60937860,   587465769,  2147483647,
                                        1662061283, 2140733560, 357148766};
    std::mt19937 random(20261223);
    std::uniform_int_distribution<std::int32_t> beyond(587465769, 2147483647);
    for (int i = 0; i < 20; ++i) {
        counts.push_back(beyond(random));
    }
    for (const std::int32_t n : counts) {
        const auto expected = literal::FirstFourLoopRoutine(n);
        ASSERT_TRUE(expected) << n;
        EXPECT_EQ(FindRoutine(n, true), expected)
            << n << ": " << Describe(FindRoutine(n, true)) << " but " << Describe(expected);
    }
}

}  // namespace
}  // namespace tardimancer::solver
