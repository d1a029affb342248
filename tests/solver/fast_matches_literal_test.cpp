#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "first_match_table.h"
#include "literal_search.h"
#include "recording_context.h"
#include "shape_text.h"
#include "solver/routine_search.h"

namespace tardimancer::solver {
namespace {

using listing::RoutineShape;
using testing::Describe;
using testing::RecordingContext;

// Threads for one test. ctest runs a test in each of its slots, one a core, so a test takes
// two rather than the machine's every core; TARDIMANCER_TEST_THREADS gives another number,
// for this program run alone.
std::size_t Workers() {
    if (const char* text = std::getenv("TARDIMANCER_TEST_THREADS")) {
        if (const int n = std::atoi(text); n >= 1) {
            return static_cast<std::size_t>(n);
        }
    }
    return 2;
}

// Runs `check` over `counts` on Workers() threads; returns the complaints, empty when all
// agree.
template <typename Check>
std::vector<std::string> CheckAll(const std::vector<std::int32_t>& counts, Check check) {
    const std::size_t workers = Workers();
    std::vector<std::future<std::vector<std::string>>> jobs;
    for (std::size_t w = 0; w < workers; ++w) {
        jobs.push_back(std::async(std::launch::async, [&, w] {
            std::vector<std::string> complaints;
            for (std::size_t i = w; i < counts.size(); i += workers) {
                if (auto complaint = check(counts[i]); !complaint.empty()) {
                    complaints.push_back(std::move(complaint));
                }
            }
            return complaints;
        }));
    }
    std::vector<std::string> all;
    for (auto& job : jobs) {
        for (auto& complaint : job.get()) {
            all.push_back(std::move(complaint));
        }
    }
    return all;
}

// Same routines, same refusals, and the window sees the same ticks, message points and
// cursor changes in the same order.
std::string CompareWithLiteral(std::int32_t count) {
    RecordingContext fast_rec;
    RecordingContext literal_rec;
    const auto fast = FindRoutine(count, fast_rec.Context());
    const auto literal = literal::FindRoutine(count, literal_rec.Context());
    if (fast != literal) {
        return std::to_string(count) + ": fast " + Describe(fast) + " but literal " +
               Describe(literal);
    }
    if (fast_rec.Events() != literal_rec.Events()) {
        return std::to_string(count) + ": ticks or message points differ";
    }
    return {};
}

void ExpectNoComplaints(const std::vector<std::string>& complaints) {
    EXPECT_TRUE(complaints.empty())
        << complaints.size()
        << " counts differ, first: " << (complaints.empty() ? "" : complaints.front());
}

std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> counts;
    for (std::int32_t n = first; n <= last; ++n) {
        counts.push_back(n);
    }
    return counts;
}

TEST(FastSearch, MatchesLiteralOnEverySmallCount) {
    ExpectNoComplaints(CheckAll(Range(-100, 30000), CompareWithLiteral));
}

// The counts here cost the literal search at most a fifth of a second each. The window
// sees the same events only if they come in the same order across several InnerCycles and
// ExtraCycles pairs: 2089 (two loops) and 521,256, 1,000,000 and 10,000,000 (three loops) match
// past the first pair, so they show it. The known counts whose literal search takes seconds
// (60,937,859 and 123,456,789 found late, 60,937,860 refused, 587,465,768 the last candidate)
// are held to the literal order by the first-match windows below.
TEST(FastSearch, MatchesLiteralOnShapeBoundariesAndKnownCounts) {
    ExpectNoComplaints(CheckAll({2045, 2046, 2061, 2089, 452956, 521255, 521256, 1000000, 10000000},
                                CompareWithLiteral));
}

TEST(FastSearch, MatchesLiteralOnRandomOneAndTwoLoopCounts) {
    std::mt19937 random(20261221);
    std::vector<std::int32_t> counts;
    std::uniform_int_distribution<std::int32_t> one_loop(12, 2045);
    std::uniform_int_distribution<std::int32_t> two_loops(2046, 521255);
    for (int i = 0; i < 300; ++i) {
        counts.push_back(one_loop(random));
    }
    for (int i = 0; i < 1500; ++i) {
        counts.push_back(two_loops(random));
    }
    ExpectNoComplaints(CheckAll(counts, CompareWithLiteral));
}

// The literal search costs seconds per three-loop count. The first-match table walks the same
// candidates in the same order once for a whole window of consecutive counts, so thousands of
// counts, refused ones among them, are held to the literal order at the price of a few.
struct Window {
    std::int32_t first;
    std::int32_t last;
};

// Ticks and message points that a search of the literal order makes before it stops at
// `match` (or runs out): one tick per InnerCycles/ExtraCycles pair, one more at every C that is
// a multiple of 20, one message point per C.
std::pair<long, long> ExpectedTicksAndPoints(const std::optional<RoutineShape>& match) {
    long ticks = 0;
    long points = 0;
    for (int ic = 4; ic <= 35; ++ic) {
        for (int extra = 0; extra <= ic; ++extra) {
            const bool here = match && match->inner_cycles == ic && match->extra_cycles == extra;
            const int last_c = here ? match->counts.front() : 256;
            ticks += 1 + last_c / 20;
            points += last_c;
            if (here) {
                return {ticks, points};
            }
        }
    }
    return {ticks, points};
}

std::vector<std::string> CompareWindow(const Window& window,
                                       const std::vector<std::optional<RoutineShape>>& table) {
    const std::vector<std::int32_t> counts = Range(window.first, window.last);
    return CheckAll(counts, [&](std::int32_t count) -> std::string {
        const auto& expected = table[static_cast<std::size_t>(count - window.first)];
        testing::CountingContext shown;
        const auto fast = FindRoutine(count, shown.Context());
        if (fast != expected) {
            return std::to_string(count) + ": fast " + Describe(fast) + " but the literal order " +
                   Describe(expected);
        }
        if (std::pair{shown.Ticks(), shown.Points()} != ExpectedTicksAndPoints(expected) ||
            shown.Others() != 0) {
            return std::to_string(count) + ": ticks or message points differ";
        }
        return {};
    });
}

TEST(FastSearch, FirstMatchTableAgreesWithLiteralSearch) {
    const std::int32_t first = 521256;
    const auto table = testing::FirstThreeLoopMatches(first, first + 40);
    for (std::int32_t count = first; count <= first + 40; ++count) {
        RecordingContext rec;
        const auto literal = literal::FindRoutine(count, rec.Context());
        const auto& row = table[static_cast<std::size_t>(count - first)];
        ASSERT_TRUE(literal && row) << count;
        EXPECT_EQ(*literal, *row) << count;
    }
}

TEST(FastSearch, MatchesLiteralOrderOnWindowsOfThreeLoopCounts) {
    std::vector<Window> windows = {
        {521256, 523255},        // start of the three-loop shape
        {60936860, 60938859},    // the first refused count
        {123456289, 123457288},  // a match at InnerCycles 18
        {587463769, 587465868},  // the last reachable total and beyond
    };
    std::mt19937 random(1999);
    std::uniform_int_distribution<std::int32_t> start(521256, 587465768 - 1000);
    for (int i = 0; i < 10; ++i) {
        const std::int32_t first = start(random);
        windows.push_back({first, first + 999});
    }
    std::ptrdiff_t refused = 0;
    for (const Window& window : windows) {
        SCOPED_TRACE(window.first);
        const auto table = testing::FirstThreeLoopMatches(window.first, window.last);
        ExpectNoComplaints(CompareWindow(window, table));
        refused += std::count(table.begin(), table.end(), std::nullopt);
    }
    // Refused counts are among those checked, not only found ones.
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace tardimancer::solver
